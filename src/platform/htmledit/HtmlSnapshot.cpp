/*
 * Converts a document to and from JSON. write() gives the whole tree with ids; load() takes either
 * a whole tree or a list of changes made since the document's version. load() first reads the JSON
 * into a flat list of entries, with children referenced by index. check() then validates ids,
 * parents and loops, and only after that does apply() change the document, so a malformed snapshot
 * throws HtmlDomError with the document untouched.
 */
#include "platform/htmledit/HtmlSnapshot.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

// Every validation failure goes through here, and all of it runs before apply(), so a throw leaves
// the document as it was.
void require(bool condition, const char *message)
{
    if (!condition)
        throw HtmlDomError(QStringLiteral("Malformed snapshot: ") + QLatin1String(message));
}

bool isContainer(HtmlNode::Type type)
{
    return type == HtmlNode::Element || type == HtmlNode::Document;
}

QList<HtmlAttribute> readAttributes(const QJsonValue &value)
{
    QList<HtmlAttribute> attributes;
    for (const QJsonValue &item : value.toArray()) {
        // Each attribute is a [name, value] pair. Names are lowercased, and a value that is not a
        // string reads as empty.
        const QJsonArray attribute = item.toArray();
        require(attribute.size() == 2 && attribute.at(0).isString(), "a malformed attribute");
        attributes.append({attribute.at(0).toString().toLower(), attribute.at(1).toString()});
    }
    return attributes;
}

} // namespace

QJsonObject HtmlSnapshot::write(const HtmlDocument &document)
{
    return {{QStringLiteral("version"), document.version()}, {QStringLiteral("nextId"), document.nextId()}, {QStringLiteral("root"), writeNode(*document.m_root)}};
}

QJsonObject HtmlSnapshot::writeNode(const HtmlNode &node)
{
    QJsonObject out{{QStringLiteral("id"), node.m_id}, {QStringLiteral("type"), int(node.m_type)}};
    switch (node.m_type) {
    case HtmlNode::Element: {
        out.insert(QStringLiteral("tag"), node.m_name);
        QJsonArray attributes;
        for (const HtmlAttribute &attribute : node.m_attributes)
            attributes.append(QJsonArray{attribute.name, attribute.value});
        out.insert(QStringLiteral("attrs"), attributes);
        break;
    }
    case HtmlNode::Text:
    case HtmlNode::Comment:
        out.insert(QStringLiteral("text"), node.m_text);
        break;
    case HtmlNode::DocumentType:
        out.insert(QStringLiteral("name"), node.m_name);
        break;
    case HtmlNode::Document:
        break;
    }
    if (node.isContainer()) {
        QJsonArray children;
        for (const HtmlNode *child : node.m_children)
            children.append(writeNode(*child));
        out.insert(QStringLiteral("children"), children);
    }
    return out;
}

void HtmlSnapshot::load(HtmlDocument &document, const QJsonObject &snapshot)
{
    // The presence of a changes key alone picks the mode. The since value must then equal the
    // document's current version; a missing since reads as -1.
    const bool changes = snapshot.contains(QLatin1StringView("changes"));
    Reading reading{document, changes, {}};
    if (changes) {
        require(snapshot.value(QLatin1StringView("since")).toInteger(-1) == document.m_version,
                "changes made against another version");
        for (const QJsonValue &change : snapshot.value(QLatin1StringView("changes")).toArray())
            readChange(reading, change.toObject());
    } else {
        readWhole(reading, snapshot.value(QLatin1StringView("root")).toObject());
        // The first entry read is the root, and only it may be a document node.
        require(reading.entries.front().type == HtmlNode::Document, "the root is not a document node");
    }
    check(reading);

    apply(document, reading.entries);
    int highest = 0;
    for (const Entry &entry : reading.entries)
        highest = std::max(highest, entry.id);
    if (!changes) {
        // The root is looked up by its id, which may be an existing node that apply() reused, and
        // is taken off any parent it had.
        document.m_root = document.find(reading.entries.front().id);
        document.m_root->unlink();
        // The old page's nodes, should the new one not hold them.
        document.m_mayHoldDetached = true;
    }
    // Ids never go back. For example, nextId 10 in the document, a highest id read of 14 and
    // nextId 12 in the snapshot give 15.
    document.m_nextId = std::max({document.m_nextId, highest + 1, snapshot.value(QLatin1StringView("nextId")).toInt()});
    document.m_version = snapshot.value(QLatin1StringView("version")).toInteger(document.m_version);
}

qsizetype HtmlSnapshot::readWhole(Reading &reading, const QJsonObject &node)
{
    // Entries are stored in pre-order, so a parent's index is always lower than its children's.
    const qsizetype index = qsizetype(reading.entries.size());
    Entry entry;
    entry.id = node.value(QLatin1StringView("id")).toInt();
    require(entry.id > 0, "a node without a valid id");
    entry.type = HtmlNode::Type(node.value(QLatin1StringView("type")).toInt());
    switch (entry.type) {
    case HtmlNode::Element:
        entry.name = node.value(QLatin1StringView("tag")).toString().toLower();
        require(!entry.name.isEmpty(), "an element without a tag");
        entry.attributes = readAttributes(node.value(QLatin1StringView("attrs")));
        break;
    case HtmlNode::Text:
    case HtmlNode::Comment:
        entry.text = node.value(QLatin1StringView("text")).toString();
        break;
    case HtmlNode::DocumentType:
        entry.name = node.value(QLatin1StringView("name")).toString();
        break;
    case HtmlNode::Document:
        require(reading.entries.empty() && !reading.changes, "a document node inside the tree");
        break;
    default:
        require(false, "a node of an unknown type");
    }
    reading.entries.push_back(std::move(entry));
    if (isContainer(reading.entries[index].type)) {
        const QList<qsizetype> children = readChildren(reading, node.value(QLatin1StringView("children")));
        // The result is written back by index rather than through a reference, because reading the
        // children appends to entries and may reallocate it.
        reading.entries[index].children = children;
    }
    return index;
}

// A change names a node the document has; only what it carries changes.
void HtmlSnapshot::readChange(Reading &reading, const QJsonObject &change)
{
    Entry entry;
    entry.form = Entry::Changed;
    entry.id = change.value(QLatin1StringView("id")).toInt();
    const HtmlNode *node = reading.document.find(entry.id);
    require(node, "a change to a node the document does not have");
    entry.type = node->m_type;
    // Keys absent from the change leave their optionals empty, and apply() then leaves that part
    // of the node as it is.
    if (change.contains(QLatin1StringView("attrs"))) {
        require(entry.type == HtmlNode::Element, "attributes of a node that is not an element");
        entry.attributes = readAttributes(change.value(QLatin1StringView("attrs")));
    }
    if (change.contains(QLatin1StringView("text"))) {
        require(entry.type == HtmlNode::Text || entry.type == HtmlNode::Comment, "text of a node that holds none");
        entry.text = change.value(QLatin1StringView("text")).toString();
    }
    const qsizetype index = qsizetype(reading.entries.size());
    reading.entries.push_back(std::move(entry));
    if (change.contains(QLatin1StringView("children"))) {
        require(isContainer(node->m_type), "children of a node that holds none");
        const QList<qsizetype> children = readChildren(reading, change.value(QLatin1StringView("children")));
        reading.entries[index].children = children;
    }
}

// In changes, a child the document has and that did not change is named by its id.
QList<qsizetype> HtmlSnapshot::readChildren(Reading &reading, const QJsonValue &children)
{
    QList<qsizetype> indexes;
    for (const QJsonValue &child : children.toArray()) {
        // An object is a node given whole, either new or overwriting the node with that id. A
        // number names an existing node kept as it is, and is allowed only in changes.
        if (child.isObject()) {
            indexes.append(readWhole(reading, child.toObject()));
            continue;
        }
        require(reading.changes && child.isDouble(), "a malformed child");
        Entry entry;
        entry.form = Entry::Kept;
        entry.id = child.toInt();
        const HtmlNode *node = reading.document.find(entry.id);
        require(node && node->m_type != HtmlNode::Document, "a child the document does not have");
        entry.type = node->m_type;
        indexes.append(qsizetype(reading.entries.size()));
        reading.entries.push_back(std::move(entry));
    }
    return indexes;
}

// Every node is given once and has one parent, and none ends up below itself.
void HtmlSnapshot::check(const Reading &reading)
{
    QSet<int> given;
    QHash<int, int> parentOf;
    for (const Entry &entry : reading.entries) {
        // Kept entries are not counted, so a node may be changed and also named as a kept child
        // elsewhere.
        if (entry.form != Entry::Kept) {
            require(!given.contains(entry.id), "an id is used twice");
            given.insert(entry.id);
        }
        for (const qsizetype child : entry.children.value_or(QList<qsizetype>())) {
            require(!parentOf.contains(reading.entries[child].id), "a node with two parents");
            parentOf.insert(reading.entries[child].id, entry.id);
        }
    }
    // A whole tree is read by recursion from one root, so with unique ids it cannot hold a loop.
    if (!reading.changes)
        return;
    // The parent a node has once the changes are made: a node whose parent
    // gets a new list of children without it is left outside. A loop has to
    // pass through a changed node's new children.
    QSet<int> replaced;
    for (const Entry &entry : reading.entries) {
        if (entry.form == Entry::Changed && entry.children)
            replaced.insert(entry.id);
    }
    // A node named as a child gets that parent. Otherwise it keeps its old parent, or none (0) if
    // that parent's children are replaced.
    const auto parentAfter = [&](int id) {
        if (const auto found = parentOf.constFind(id); found != parentOf.constEnd())
            return *found;
        const HtmlNode *parent = reading.document.find(id)->m_parent;
        return parent && !replaced.contains(parent->m_id) ? parent->m_id : 0;
    };
    // No chain can be longer than all nodes and entries together, so taking more steps means a
    // loop that does not pass through start, which is refused too.
    const qsizetype limit = qsizetype(reading.document.m_nodes.size() + reading.entries.size());
    for (const int start : replaced) {
        qsizetype steps = 0;
        // For example, a change gives node 5 the children [3], where 3 is an ancestor of 5. The
        // walk climbs 5's old parents up to 3, whose new parent is 5, the start, and the change is
        // refused.
        for (int id = parentAfter(start); id; id = parentAfter(id))
            require(id != start && ++steps <= limit, "a node below itself");
    }
}

// Every node that gets a list of children loses its old children first, so
// nodes left out end up detached, keeping their own subtrees.
void HtmlSnapshot::apply(HtmlDocument &document, const std::vector<Entry> &entries)
{
    // The first pass finds or creates every node, so when the second pass links a parent's
    // children, whose entries come later, their nodes already exist.
    std::vector<HtmlNode *> nodes;
    nodes.reserve(entries.size());
    for (const Entry &entry : entries) {
        HtmlNode *node = document.find(entry.id);
        if (!node)
            node = document.newNode(entry.type, entry.id);
        if (entry.children && !node->m_children.isEmpty()) {
            for (HtmlNode *child : std::as_const(node->m_children))
                child->m_parent = nullptr;
            node->m_children.clear();
            document.m_mayHoldDetached = true;
        }
        nodes.push_back(node);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries[i];
        HtmlNode *node = nodes[i];
        const bool whole = entry.form == Entry::Whole;
        // A whole entry replaces type, name, text and attributes, with absent ones becoming empty.
        // A changed entry sets only the parts it carries, and a kept entry sets nothing.
        if (whole) {
            node->m_type = entry.type;
            node->m_name = entry.name;
        }
        if (whole || entry.text)
            node->m_text = entry.text.value_or(QString());
        if (whole || entry.attributes)
            node->m_attributes = entry.attributes.value_or(QList<HtmlAttribute>());
        for (const qsizetype child : entry.children.value_or(QList<qsizetype>())) {
            // unlink() takes a moved child off any parent whose list was not replaced, so it never
            // sits in two lists.
            nodes[child]->unlink();
            node->link(nodes[child], node->m_children.size());
        }
    }
}
