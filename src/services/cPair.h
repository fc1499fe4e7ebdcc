#pragma once

class TreeNode;

// One assignment of the mapping window: a form of a group (a node of the
// forms tree) tied to a topic (a node of the topics tree). Every form of
// the group counts as assigned with it. The nodes belong to their trees.
class cPair
{
public:
    cPair(TreeNode *formNode, TreeNode *topicNode)
        : m_formNode(formNode)
        , m_topicNode(topicNode)
    {
    }

    TreeNode *formNode() const { return m_formNode; }
    TreeNode *topicNode() const { return m_topicNode; }

private:
    TreeNode *m_formNode;
    TreeNode *m_topicNode;
};
