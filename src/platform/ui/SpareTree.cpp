/*
 * Makes the tree on first use with its model's signals blocked; clear empties it only if it
 * exists.
 */
#include "platform/ui/SpareTree.h"

TreeView &SpareTree::tree()
{
    if (!m_tree) {
        m_tree = std::make_unique<TreeView>();
        m_tree->model()->blockSignals(true);
    }
    return *m_tree;
}

void SpareTree::clear()
{
    if (m_tree)
        m_tree->Clear();
}
