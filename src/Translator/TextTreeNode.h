#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// A node of a translation text tree: a unit (its Text the unit's kind) or a
// piece of a unit (its Text the piece's text, its Tag the piece's kind). Only
// pieces, and an anchor's name, carry a Key. Children keep the order they
// were added in; a TextTree owns its nodes.
class TextTreeNode
{
public:
    TextTreeNode(TextTreeNode *parent, int index, const QString &text, const QString &key, const QVariant &tag);

    QString Text;
    QString Key;
    // "text", "boldtext", "linktext", "internallink", "src", or the number of
    // cells of a header or row; empty for the other units.
    QVariant Tag;

    TextTreeNode *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    TextTreeNode *child(int index) const;
    TextTreeNode *firstChild() const { return child(0); }
    // Null after the last child of the parent.
    TextTreeNode *nextSibling() const;

private:
    friend class TextTree;
    TextTreeNode *addChild(const QString &text, const QString &key, const QVariant &tag);

    TextTreeNode *m_parent;
    int m_index;
    std::vector<std::unique_ptr<TextTreeNode>> m_children;
};
