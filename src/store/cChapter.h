#pragma once

class TreeNode;

// The chapter, subchapter or book node last selected in the book tree.
// The node belongs to the tree; this only points at it.
class cChapter
{
public:
    ::TreeNode *TreeNode() const { return m_node; }
    void setTreeNode(::TreeNode *node) { m_node = node; }

private:
    ::TreeNode *m_node = nullptr;
};
