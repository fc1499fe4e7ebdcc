#pragma once

#include "platform/htmledit/HtmlNode.h"

#include <QJsonObject>
#include <QList>

#include <optional>
#include <vector>

class HtmlDocument;

// Reads and writes the snapshot form of a document (see HtmlDocument.h).
class HtmlSnapshot
{
public:
    static QJsonObject write(const HtmlDocument &document);
    // Reads the whole snapshot (the whole tree, or what changed since the
    // document's version) before touching the document.
    static void load(HtmlDocument &document, const QJsonObject &snapshot);

private:
    // One node as read: given whole, a node of the document with what changed
    // of it, or a child the document has that stays as it is. Children by
    // index in the list.
    struct Entry
    {
        enum Form { Whole, Changed, Kept };
        Form form = Whole;
        int id = 0;
        HtmlNode::Type type = HtmlNode::Document;
        QString name;
        std::optional<QString> text;
        std::optional<QList<HtmlAttribute>> attributes;
        std::optional<QList<qsizetype>> children;
    };

    struct Reading
    {
        const HtmlDocument &document;
        bool changes;   // what changed since the document's version, not the whole tree
        std::vector<Entry> entries;
    };

    static QJsonObject writeNode(const HtmlNode &node);
    static qsizetype readWhole(Reading &reading, const QJsonObject &node);
    static void readChange(Reading &reading, const QJsonObject &change);
    static QList<qsizetype> readChildren(Reading &reading, const QJsonValue &children);
    static void check(const Reading &reading);
    static void apply(HtmlDocument &document, const std::vector<Entry> &entries);
};
