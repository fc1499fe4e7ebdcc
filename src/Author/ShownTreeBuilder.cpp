/*
 * Repaints the tree view, at most once per paint interval, as each top-level chapter is added
 * during a read; cSAXTreeBuilder still does the adding.
 */
#include "Author/ShownTreeBuilder.h"

#include <QWidget>

namespace {

// Often enough for the tree to be seen growing.
constexpr int PaintMs = 100;

int &paintInterval()
{
    static int milliseconds = PaintMs;
    return milliseconds;
}

} // namespace

ShownTreeBuilder::ShownTreeBuilder(QWidget &view)
    : m_view(view)
{
    m_sincePaint.start();
}

void ShownTreeBuilder::setPaintInterval(int milliseconds)
{
    paintInterval() = milliseconds < 0 ? PaintMs : milliseconds;
}

TreeNode *ShownTreeBuilder::addChapter(const QString &title, bool subchapter)
{
    // Subchapters and a hidden view never cause a paint.
    if (!subchapter && m_view.isVisible() && m_sincePaint.elapsed() >= paintInterval()) {
        m_view.repaint();
        m_sincePaint.restart();
    }
    return cSAXTreeBuilder::addChapter(title, subchapter);
}
