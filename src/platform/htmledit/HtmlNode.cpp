/*
 * Implements the node's DOM reads and edits over the document's in-memory tree. Before reading or
 * changing anything, the methods reach the document's sync, directly or through another method, so
 * they see the current tree. Each edit records a primitive HtmlMutation in the document's journal
 * and then changes the tree. Compound edits such as replaceNode and removeNode(false) are built
 * from insertBefore and removeNode, so they are journalled as primitives. link and unlink change
 * tree pointers only.
 */
#include "platform/htmledit/HtmlNode.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlSerializer.h"

#include <algorithm>

namespace {

// Lower-cases the name and maps any casing of "className" to "class", e.g. "ClassName" becomes
// "classname" and then "class".
QString attributeKey(const QString &name)
{
    const QString key = name.toLower();
    return key == QLatin1String("classname") ? QStringLiteral("class") : key;
}

// Throws HtmlDomError for an empty name or one holding whitespace, a character below 0x20, a
// quote, an angle bracket, a slash or an equals sign.
void requireName(const QString &name, const char *what)
{
    const bool valid = !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.isSpace() || c < QChar(0x20) || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('/') || c == QLatin1Char('=');
    });
    if (!valid)
        throw HtmlDomError(QStringLiteral("Invalid %1 name \"%2\".").arg(QLatin1String(what), name));
}

} // namespace

HtmlNode::HtmlNode(HtmlDocument *document, int id, Type type)
    : m_document(document), m_id(id), m_type(type)
{
}

HtmlNode::Type HtmlNode::nodeType() const
{
    m_document->sync();
    return m_type;
}

QString HtmlNode::nodeName() const
{
    m_document->sync();
    switch (m_type) {
    case Element:
        // Element names are stored lower case, so "p" reads as "P".
        return m_name.toUpper();
    case Text:
        return QStringLiteral("#text");
    case Comment:
        return QStringLiteral("#comment");
    case Document:
        return QStringLiteral("#document");
    case DocumentType:
        return m_name;
    }
    return {};
}

QString HtmlNode::tagName() const
{
    return m_type == Element ? nodeName() : QString();
}

QString HtmlNode::localName() const
{
    m_document->sync();
    return m_type == Element ? m_name : QString();
}

QString HtmlNode::nodeValue() const
{
    m_document->sync();
    return m_type == Text || m_type == Comment ? m_text : QString();
}

void HtmlNode::setNodeValue(const QString &text)
{
    m_document->sync();
    // Nodes other than text and comment nodes are left untouched and nothing is journalled.
    if (m_type != Text && m_type != Comment)
        return;
    // The fields are kind, node, parent, before, nodeType, name, value; the entry is recorded
    // before the field changes.
    m_document->record({HtmlMutation::SetText, m_id, 0, 0, 0, {}, text});
    m_text = text;
}

HtmlNode *HtmlNode::parentNode() const
{
    m_document->sync();
    return m_parent;
}

HtmlNode *HtmlNode::parentElement() const
{
    HtmlNode *parent = parentNode();
    return parent && parent->m_type == Element ? parent : nullptr;
}

bool HtmlNode::hasChildNodes() const
{
    return childCount() > 0;
}

int HtmlNode::childCount() const
{
    m_document->sync();
    return int(m_children.size());
}

HtmlNode *HtmlNode::childAt(int index) const
{
    m_document->sync();
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

HtmlNode *HtmlNode::firstChild() const
{
    return childAt(0);
}

HtmlNode *HtmlNode::lastChild() const
{
    return childAt(childCount() - 1);
}

HtmlNode *HtmlNode::previousSibling() const
{
    HtmlNode *parent = parentNode();
    // A first child gives index -1, and childAt turns that into nullptr; nextSibling likewise gets
    // nullptr past the last child.
    return parent ? parent->childAt(int(parent->m_children.indexOf(const_cast<HtmlNode *>(this))) - 1) : nullptr;
}

HtmlNode *HtmlNode::nextSibling() const
{
    HtmlNode *parent = parentNode();
    return parent ? parent->childAt(int(parent->m_children.indexOf(const_cast<HtmlNode *>(this))) + 1) : nullptr;
}

bool HtmlNode::contains(const HtmlNode *node) const
{
    m_document->sync();
    // Walks up from node through its parents, so a node contains itself.
    for (; node; node = node->m_parent) {
        if (node == this)
            return true;
    }
    return false;
}

QString HtmlNode::getAttribute(const QString &name) const
{
    m_document->sync();
    const qsizetype index = attributeIndex(name);
    return index < 0 ? QString() : m_attributes.at(index).value;
}

bool HtmlNode::hasAttribute(const QString &name) const
{
    m_document->sync();
    return attributeIndex(name) >= 0;
}

void HtmlNode::setAttribute(const QString &name, const QString &value)
{
    m_document->sync();
    requireElement();
    // The key is normalised before validation and journalling, so "className" is recorded as
    // "class".
    const QString key = attributeKey(name);
    requireName(key, "attribute");
    m_document->record({HtmlMutation::SetAttribute, m_id, 0, 0, 0, key, value});
    const qsizetype index = attributeIndex(key);
    // A new attribute goes at the end, keeping document order; an existing one keeps its place and
    // is still journalled when its value is unchanged.
    if (index < 0)
        m_attributes.append({key, value});
    else
        m_attributes[index].value = value;
}

void HtmlNode::setAttributeNode(const HtmlAttribute &attribute)
{
    setAttribute(attribute.name, attribute.value);
}

void HtmlNode::removeAttribute(const QString &name)
{
    m_document->sync();
    const qsizetype index = attributeIndex(name);
    // An absent attribute records nothing.
    if (index < 0)
        return;
    m_document->record({HtmlMutation::RemoveAttribute, m_id, 0, 0, 0, m_attributes.at(index).name, {}});
    m_attributes.removeAt(index);
}

QList<HtmlAttribute> HtmlNode::attributes() const
{
    m_document->sync();
    return m_attributes;
}

QString HtmlNode::innerText() const
{
    m_document->sync();
    QString text;
    collectText(text);
    return text;
}

QString HtmlNode::replaceAdjacentText(const QString &where, const QString &text)
{
    m_document->sync();
    requireElement();
    // Only "afterBegin" is accepted, in any casing.
    if (where.compare(QLatin1String("afterBegin"), Qt::CaseInsensitive) != 0)
        throw HtmlDomError(QStringLiteral("Unsupported position \"%1\".").arg(where));
    HtmlNode *first = firstChild();
    // For <b>"old"<i/></b>, text "new" gives "old" and the text becomes "new", while an empty text
    // removes the run. When the first child is not text, a new text node goes before it, or is
    // appended when there are no children, and an empty result is returned.
    if (first && first->m_type == Text) {
        const QString replaced = first->m_text;
        if (text.isEmpty())
            first->removeNode(true);
        else
            first->setNodeValue(text);
        return replaced;
    }
    if (!text.isEmpty())
        insertBefore(m_document->createTextNode(text), first);
    return {};
}

HtmlNode *HtmlNode::appendChild(HtmlNode *child)
{
    return insertBefore(child, nullptr);
}

HtmlNode *HtmlNode::insertBefore(HtmlNode *child, HtmlNode *reference)
{
    m_document->sync();
    checkInsertion(child);
    // The reference must be a child of this node.
    if (reference && reference->m_parent != this)
        throw HtmlDomError(QStringLiteral("The reference node is not a child of this node."));
    // Inserting a node before itself changes nothing and records nothing.
    if (reference == child)
        return child;
    if (reference)
        m_document->record({HtmlMutation::Insert, child->m_id, m_id, reference->m_id, 0, {}, {}});
    else
        m_document->record({HtmlMutation::Append, child->m_id, m_id, 0, 0, {}, {}});
    // The child is unlinked before the reference's index is taken, so a move within the same
    // parent lands correctly: for [a,b,c], insertBefore(a, c) leaves [b,c], c sits at 1, and the
    // result is [b,a,c].
    child->unlink();
    link(child, reference ? m_children.indexOf(reference) : m_children.size());
    return child;
}

HtmlNode *HtmlNode::replaceNode(HtmlNode *replacement)
{
    m_document->sync();
    if (!m_parent)
        throw HtmlDomError(QStringLiteral("A node outside the document cannot be replaced."));
    if (replacement == this)
        return this;
    // Journalled as an insert followed by a remove.
    m_parent->insertBefore(replacement, this);
    return removeNode(true);
}

HtmlNode *HtmlNode::removeNode(bool deep)
{
    m_document->sync();
    // A detached node is returned as it is, with nothing recorded.
    if (!m_parent)
        return this;
    if (!deep) {
        // Each pass moves the current first child in front of this node, so for children [x,y] the
        // parent ends up with x, y, then this node, one insert entry each.
        while (!m_children.isEmpty())
            m_parent->insertBefore(m_children.first(), this);
    }
    m_document->record({HtmlMutation::Remove, m_id, 0, 0, 0, {}, {}});
    unlink();
    return this;
}

QString HtmlNode::outerHTML() const
{
    m_document->sync();
    return HtmlSerializer::outer(*this);
}

QString HtmlNode::innerHTML() const
{
    m_document->sync();
    return HtmlSerializer::inner(*this);
}

void HtmlNode::checkInsertion(const HtmlNode *child) const
{
    // A null node or one from another document is refused.
    if (!child || child->m_document != m_document)
        throw HtmlDomError(QStringLiteral("The node to insert does not belong to this document."));
    if (!isContainer())
        throw HtmlDomError(QStringLiteral("Only elements and the document hold child nodes."));
    // Refuses inserting this node, or any of its ancestors, below itself.
    if (child->m_type == Document || child->contains(this))
        throw HtmlDomError(QStringLiteral("A node cannot be inserted into itself or below itself."));
    if (m_type == Document && child->m_type == Text)
        throw HtmlDomError(QStringLiteral("The document cannot hold text."));
}

void HtmlNode::requireElement() const
{
    if (m_type != Element)
        throw HtmlDomError(QStringLiteral("The node is not an element."));
}

qsizetype HtmlNode::attributeIndex(const QString &name) const
{
    const QString key = attributeKey(name);
    for (qsizetype i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes.at(i).name == key)
            return i;
    }
    return -1;
}

void HtmlNode::collectText(QString &text) const
{
    if (m_type == Text)
        text += m_text;
    for (const HtmlNode *child : m_children)
        child->collectText(text);
}

void HtmlNode::link(HtmlNode *child, qsizetype index)
{
    // Callers must unlink the child first, since nothing here removes it from an old parent.
    child->m_parent = this;
    m_children.insert(index, child);
}

void HtmlNode::unlink()
{
    if (m_parent) {
        m_parent->m_children.removeOne(this);
        // The flag is set only when the node actually leaves a parent.
        m_document->m_mayHoldDetached = true;
    }
    m_parent = nullptr;
}
