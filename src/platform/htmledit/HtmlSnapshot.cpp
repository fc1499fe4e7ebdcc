#include "platform/htmledit/HtmlSnapshot.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"

#include <QSet>

namespace {

void require(bool condition, const char *message)
{
    if (!condition)
        throw HtmlDomError(std::string("Malformed snapshot: ") + message);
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
    if (node.m_type == HtmlNode::Element || node.m_type == HtmlNode::Document) {
        QJsonArray children;
        for (const HtmlNode *child : node.m_children)
            children.append(writeNode(*child));
        out.insert("children", children);
    }
    return out;
}

void HtmlSnapshot::load(HtmlDocument &document, const QJsonObject &snapshot)
{
    const QJsonObject root = snapshot.value("root").toObject();
    require(root.value("type").toInt() == HtmlNode::Document, "the root is not a document node");
    QList<int> ids;
    validate(root, ids);
    require(QSet<int>(ids.begin(), ids.end()).size() == ids.size(), "an id is used twice");

    // Every node of the snapshot loses its old children first; nodes left out
    // of the snapshot end up detached, keeping their own subtrees.
    for (const int id : std::as_const(ids)) {
        if (HtmlNode *node = document.nodeById(id)) {
            for (HtmlNode *child : std::as_const(node->m_children))
                child->m_parent = nullptr;
            node->m_children.clear();
        }
    }
    document.m_root = loadNode(document, root);
    document.m_root->unlink();
    const int highest = *std::max_element(ids.begin(), ids.end());
    document.m_nextId = std::max({document.m_nextId, highest + 1, snapshot.value("nextId").toInt()});
    document.m_version = snapshot.value("version").toInteger(document.m_version);
}

void HtmlSnapshot::validate(const QJsonObject &node, QList<int> &ids)
{
    const int id = node.value("id").toInt();
    require(id > 0, "a node without a valid id");
    ids.append(id);
    switch (node.value("type").toInt()) {
    case HtmlNode::Element:
        require(!node.value("tag").toString().isEmpty(), "an element without a tag");
        for (const QJsonValue &attribute : node.value("attrs").toArray())
            require(attribute.toArray().size() == 2 && attribute.toArray().at(0).isString(), "a malformed attribute");
        [[fallthrough]];
    case HtmlNode::Document:
        for (const QJsonValue &child : node.value("children").toArray()) {
            require(child.toObject().value("type").toInt() != HtmlNode::Document, "a document node inside the tree");
            validate(child.toObject(), ids);
        }
        break;
    case HtmlNode::Text:
    case HtmlNode::Comment:
    case HtmlNode::DocumentType:
        break;
    default:
        require(false, "a node of an unknown type");
    }
}

HtmlNode *HtmlSnapshot::loadNode(HtmlDocument &document, const QJsonObject &source)
{
    const int id = source.value("id").toInt();
    const auto type = HtmlNode::Type(source.value("type").toInt());
    HtmlNode *node = document.nodeById(id);
    if (!node)
        node = document.newNode(type, id);
    node->m_type = type;
    node->m_name = source.value(type == HtmlNode::Element ? "tag" : "name").toString().toLower();
    node->m_text = source.value("text").toString();
    node->m_attributes.clear();
    for (const QJsonValue &attribute : source.value("attrs").toArray())
        node->m_attributes.append({attribute[0].toString().toLower(), attribute[1].toString()});
    for (const QJsonValue &child : source.value("children").toArray()) {
        HtmlNode *loaded = loadNode(document, child.toObject());
        loaded->unlink();
        node->link(loaded, node->m_children.size());
    }
    return node;
}
