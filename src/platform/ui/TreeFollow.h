#pragma once

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TreeNode;
class TreeView;

// Brings a tree on view up to a tree built anew (from the files another
// program changed) node by node, so that what did not change stays as the
// user left it: the same node objects, expanded or not, the same selection.
//
// A node stands for another where both have the same key; a node without a
// key stands for one of the same Tag and text among the siblings, or else
// for the one in its own place whose text no later sibling bears (a title
// changed).
namespace TreeFollow {

// shown takes the nodes, order, texts and pictures of built; its selection
// stays, or goes to the nearest node above it that stays. Nodes built
// has none for are taken out into gone, for the caller to delete once
// nothing points at them any longer. A node whose key is in kept stands in
// built alone, for the one in shown as it is: only its place follows, what
// is inside it and what it shows stay. True when shown changed.
bool follow(TreeView &shown, const TreeView &built, std::vector<std::unique_ptr<TreeNode>> &gone,
            const QSet<QString> &kept = {});

// The node of tree that stands for node of another tree; null when none.
TreeNode *counterpart(const TreeView &tree, const TreeNode *node);

} // namespace TreeFollow
