#pragma once

#include <QString>

class HtmlDocument;
class HtmlNode;
struct GumboInternalNode;

// Builds a document's tree from HTML text with gumbo (the HTML5 parsing
// algorithm, quirks mode when there is no doctype).
class HtmlParser
{
public:
    // The new document node, its tree built from the text.
    static HtmlNode *parse(HtmlDocument &document, const QString &html);

private:
    static HtmlNode *convert(HtmlDocument &document, const GumboInternalNode &source);
};
