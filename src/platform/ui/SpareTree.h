#pragma once

#include "platform/ui/TreeView.h"

#include <memory>

// A tree a window fills with what changed in its book before its shown tree
// takes it over (TreeFollow). Made at its first use and kept: a tree widget
// costs more to make than a small follow does. Never shown, so its view
// hears of no node; emptied when the follow is done.
class SpareTree
{
public:
    // The tree, as the last follow left it when clear was not reached.
    TreeView &tree();
    // Empties the tree once the follow is done.
    void clear();

private:
    std::unique_ptr<TreeView> m_tree;
};
