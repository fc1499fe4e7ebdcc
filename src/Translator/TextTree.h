#pragma once

#include "Translator/TextTreeNode.h"

#include <QHash>
#include <QString>

#include <memory>

// A translation text tree of one topic language: the root ("root", no key),
// the units as its children and the pieces below them. Keys are unique in
// the tree and lead to their nodes.
class TextTree
{
public:
    TextTree();

    // Removes every node, the root included; Root() is null until AddRoot.
    void Clear();
    TextTreeNode *AddRoot();
    TextTreeNode *Root() const { return m_root.get(); }
    // Adds the node as parent's last child. A key already in the tree throws
    // VellumorError and adds nothing.
    TextTreeNode *Add(TextTreeNode *parent, const QString &text, const QString &key = {}, const QVariant &tag = {});
    // The node of the key; null when there is none.
    TextTreeNode *NodeByKey(const QString &key) const { return m_keys.value(key); }

private:
    std::unique_ptr<TextTreeNode> m_root;
    QHash<QString, TextTreeNode *> m_keys;
};
