#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class HtmlDocument;
class HtmlNode;

// Reads and writes the snapshot form of a document (see HtmlDocument.h).
class HtmlSnapshot
{
public:
    static QJsonObject write(const HtmlDocument &document);
    // Validates the whole snapshot before touching the document.
    static void load(HtmlDocument &document, const QJsonObject &snapshot);

private:
    static QJsonObject writeNode(const HtmlNode &node);
    static void validate(const QJsonObject &node, QList<int> &ids);
    static HtmlNode *loadNode(HtmlDocument &document, const QJsonObject &source);
};
