#pragma once

#include "store/tree/cSAXTreeBuilder.h"

class QWidget;

// The main window's book tree builder: the tree is painted as each
// top-level chapter begins, so a large book fills in chapter by chapter
// behind the busy cursor instead of appearing only once it is read whole.
// The paint runs no event loop: nothing else runs during the read.
class ShownTreeBuilder : public cSAXTreeBuilder
{
public:
    explicit ShownTreeBuilder(QWidget &view)
        : m_view(view)
    {
    }

protected:
    TreeNode *addChapter(const QString &title, bool subchapter) override;

private:
    QWidget &m_view;
};
