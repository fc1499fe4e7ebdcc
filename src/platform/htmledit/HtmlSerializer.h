#pragma once

#include <QString>

class HtmlNode;

// HTML serialisation of nodes as the browser's outerHTML and innerHTML give it.
class HtmlSerializer
{
public:
    static QString outer(const HtmlNode &node);
    static QString inner(const HtmlNode &node);

private:
    static void writeNode(const HtmlNode &node, const HtmlNode *parent, QString &out);
    static void writeChildren(const HtmlNode &node, QString &out);
    static void writeElement(const HtmlNode &node, QString &out);
};
