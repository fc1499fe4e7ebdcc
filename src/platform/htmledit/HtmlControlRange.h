#pragma once

class HtmlNode;

// The objects of a control selection (an image or a table selected whole).
class HtmlControlRange
{
public:
    HtmlControlRange() = default;
    explicit HtmlControlRange(HtmlNode *element)
        : m_element(element)
    {
    }

    bool isNull() const { return !m_element; }
    int length() const { return m_element ? 1 : 0; }
    // The element that holds every object of the range: for one object, itself.
    HtmlNode *commonParentElement() const { return m_element; }

private:
    HtmlNode *m_element = nullptr;
};
