#include "Author/ShownTreeBuilder.h"

#include <QWidget>

TreeNode *ShownTreeBuilder::addChapter(const QString &title, bool subchapter)
{
    if (!subchapter && m_view.isVisible())
        m_view.repaint();
    return cSAXTreeBuilder::addChapter(title, subchapter);
}
