#include "platform/htmledit/HtmlSnapshot.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

void require(bool condition, const char *message)
{
    if (!condition)
        throw HtmlDomError(QStringLiteral("Malformed snapshot: ") + QLatin1String(message));
}

} // namespace

QJsonObject HtmlSnapshot::write(const HtmlDocument &document)
{
    return {{"version", document.version()}, {"nextId", document.nextId()}, {"root", writeNode(*document.m_root)}};
}

QJsonObject HtmlSnapshot::writeNode(const HtmlNode &node)
{
    QJsonObject out{{"id", node.m_id}, {"type", int(node.m_type)}};
    switch (node.m_type) {
    case HtmlNode::Element: {
        out.insert("tag", node.m_name);
        QJsonArray attributes;
        for (const HtmlAttribute &attribute : node.m_attributes)
            attributes.append(QJsonArray{attribute.name, attribute.value});
        out.insert("attrs", attributes);
        break;
    }
    case HtmlNode::Text:
    case HtmlNode::Comment:
        out.insert("text", node.m_text);
        break;
    case HtmlNode::DocumentType:
        out.insert("name", node.m_name);
        break;
    case HtmlNode::Document:
        break;
    }
    if (node.isContainer()) {
        QJsonArray children;
        for (const HtmlNode *child : node.m_children)
            children.append(writeNode(*child));
        out.insert("children", children);
    }
    return out;
}

void HtmlSnapshot::load(HtmlDocument &document, const QJsonObject &snapshot)
{
    std::vector<Entry> entries;
    read(snapshot.value(QLatin1StringView("root")).toObject(), entries);
    require(entries.front().type == HtmlNode::Document, "the root is not a document node");
    QSet<int> ids;
    for (const Entry &entry : entries)
        ids.insert(entry.id);
    require(ids.size() == qsizetype(entries.size()), "an id is used twice");

    apply(document, entries);
    const int highest = *std::max_element(ids.begin(), ids.end());
    document.m_nextId = std::max({document.m_nextId, highest + 1, snapshot.value(QLatin1StringView("nextId")).toInt()});
    document.m_version = snapshot.value(QLatin1StringView("version")).toInteger(document.m_version);
}

qsizetype HtmlSnapshot::read(const QJsonObject &node, std::vector<Entry> &entries)
{
    const qsizetype index = qsizetype(entries.size());
    Entry entry;
    entry.id = node.value(QLatin1StringView("id")).toInt();
    require(entry.id > 0, "a node without a valid id");
    entry.type = HtmlNode::Type(node.value(QLatin1StringView("type")).toInt());
    switch (entry.type) {
    case HtmlNode::Element:
        entry.name = node.value(QLatin1StringView("tag")).toString().toLower();
        require(!entry.name.isEmpty(), "an element without a tag");
        for (const QJsonValue &value : node.value(QLatin1StringView("attrs")).toArray()) {
            const QJsonArray attribute = value.toArray();
            require(attribute.size() == 2 && attribute.at(0).isString(), "a malformed attribute");
            entry.attributes.append({attribute.at(0).toString().toLower(), attribute.at(1).toString()});
        }
        break;
    case HtmlNode::Text:
    case HtmlNode::Comment:
        entry.text = node.value(QLatin1StringView("text")).toString();
        break;
    case HtmlNode::DocumentType:
        entry.name = node.value(QLatin1StringView("name")).toString();
        break;
    case HtmlNode::Document:
        require(entries.empty(), "a document node inside the tree");
        break;
    default:
        require(false, "a node of an unknown type");
    }
    const bool container = entry.type == HtmlNode::Element || entry.type == HtmlNode::Document;
    entries.push_back(std::move(entry));
    if (container) {
        for (const QJsonValue &child : node.value(QLatin1StringView("children")).toArray()) {
            const qsizetype childIndex = read(child.toObject(), entries);
            entries[index].children.append(childIndex);
        }
    }
    return index;
}

// Every node of the snapshot loses its old children first, so nodes left out
// of the snapshot end up detached, keeping their own subtrees.
void HtmlSnapshot::apply(HtmlDocument &document, const std::vector<Entry> &entries)
{
    std::vector<HtmlNode *> nodes;
    nodes.reserve(entries.size());
    for (const Entry &entry : entries) {
        HtmlNode *node = document.find(entry.id);
        if (!node)
            node = document.newNode(entry.type, entry.id);
        for (HtmlNode *child : std::as_const(node->m_children))
            child->m_parent = nullptr;
        node->m_children.clear();
        nodes.push_back(node);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        HtmlNode *node = nodes[i];
        node->m_type = entry.type;
        node->m_name = entry.name;
        node->m_text = entry.text;
        node->m_attributes = entry.attributes;
        for (const qsizetype child : entry.children) {
            nodes[child]->unlink();
            node->link(nodes[child], node->m_children.size());
        }
    }
    nodes.front()->unlink();
    document.m_root = nodes.front();
}
