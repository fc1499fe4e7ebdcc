#pragma once

#include <QString>

class HtmlEditControl;
class HtmlNode;

// A stretch of the editing control's page between two boundary points, as a
// text range of the page's selection. Reading its text, its parent element
// and moving its ends work on the control's mirror of the page; setting its
// text, pasting HTML over it and selecting it change the page itself.
// A null range (made from no selection) has no control.
class HtmlTextRange
{
public:
    // A boundary: inside a text node, an offset in characters; inside an
    // element, the index of the child it stands before.
    struct Point
    {
        HtmlNode *node = nullptr;
        int offset = 0;
        bool operator==(const Point &) const = default;
    };

    HtmlTextRange() = default;
    HtmlTextRange(HtmlEditControl *control, Point start, Point end);

    bool isNull() const { return !m_control; }
    Point start() const { return m_start; }
    Point end() const { return m_end; }
    bool isCollapsed() const { return m_start == m_end; }

    // The text in the range; blocks and line breaks are separated by CR LF.
    QString text() const;
    // Replaces the range's content by the text; the range then stands
    // collapsed after it, and so does the page's selection.
    void setText(const QString &text);
    // The range's content as HTML, as the browser serialises it.
    QString htmlText() const;
    // Pastes HTML text over the range, as the user's paste would place it.
    void pasteHTML(const QString &html);
    // Makes the range the page's selection.
    void select();

    void collapse(bool toStart = true);
    // Moves an end by count characters of text (negative: backwards); the
    // other end follows when passed. Returns the number of characters moved.
    // A moved end stands at the end of a text rather than at the start of the
    // next one: moved by 0, an end at the start of a block goes back to the
    // end of the text before it.
    int moveStart(int count);
    int moveEnd(int count);
    // The range becomes the text of the element.
    void moveToElementText(HtmlNode *element);

    // The element that holds the whole range.
    HtmlNode *parentElement() const;

private:
    void requireControl() const;
    HtmlNode *body() const;
    int characterIndex(const Point &point) const;
    Point pointAt(int index) const;
    int moveBoundary(Point &boundary, int count);
    void adopt(const class QJsonObject &boundaries);

    HtmlEditControl *m_control = nullptr;
    Point m_start;
    Point m_end;
};
