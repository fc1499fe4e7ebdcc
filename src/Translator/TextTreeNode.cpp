/*
 * Each node owns its children and records its parent and its position among them, so a sibling
 * walk asks the parent for the next index.
 */
#include "Translator/TextTreeNode.h"

TextTreeNode::TextTreeNode(TextTreeNode *parent, int index, const QString &text, const QString &key, const QVariant &tag)
    : Text(text)
    , Key(key)
    , Tag(tag)
    , m_parent(parent)
    , m_index(index)
{
}

TextTreeNode *TextTreeNode::child(int index) const
{
    // Out-of-range indexes, negative ones included, answer null.
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

TextTreeNode *TextTreeNode::nextSibling() const
{
    // m_index is the child count when the node was added, so child 3 asks for index 4; the root
    // has no parent and so no sibling.
    return m_parent ? m_parent->child(m_index + 1) : nullptr;
}

TextTreeNode *TextTreeNode::addChild(const QString &text, const QString &key, const QVariant &tag)
{
    m_children.push_back(std::make_unique<TextTreeNode>(this, childCount(), text, key, tag));
    return m_children.back().get();
}
