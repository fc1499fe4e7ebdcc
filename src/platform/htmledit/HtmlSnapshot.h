#pragma once

#include "platform/htmledit/HtmlNode.h"

#include <QJsonObject>
#include <QList>

#include <vector>

class HtmlDocument;

// Reads and writes the snapshot form of a document (see HtmlDocument.h).
class HtmlSnapshot
{
public:
    static QJsonObject write(const HtmlDocument &document);
    // Reads the whole snapshot before touching the document.
    static void load(HtmlDocument &document, const QJsonObject &snapshot);

private:
    // One node as read from the snapshot; children by index in the list.
    struct Entry
    {
        int id = 0;
        HtmlNode::Type type = HtmlNode::Document;
        QString name;
        QString text;
        QList<HtmlAttribute> attributes;
        QList<qsizetype> children;
    };

    static QJsonObject writeNode(const HtmlNode &node);
    static qsizetype read(const QJsonObject &node, std::vector<Entry> &entries);
    static void apply(HtmlDocument &document, const std::vector<Entry> &entries);
};
