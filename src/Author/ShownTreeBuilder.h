#pragma once

#include "store/tree/cSAXTreeBuilder.h"

#include <QElapsedTimer>

class QWidget;

// The main window's book tree builder: while a large book is read, the tree
// is painted as a top-level chapter begins, at most about ten times a
// second, so that it fills in behind the busy cursor instead of appearing
// only once it is read whole. A book read faster is painted once, when the
// read is over: each paint lays out and draws the rows on view again. The
// paint runs no event loop: nothing else runs during the read.
class ShownTreeBuilder : public cSAXTreeBuilder
{
public:
    explicit ShownTreeBuilder(QWidget &view);

    // Tests: the least time between two paints (0: at every chapter); a
    // negative number puts the usual one back.
    static void setPaintInterval(int milliseconds);

protected:
    TreeNode *addChapter(const QString &title, bool subchapter) override;

private:
    QWidget &m_view;
    QElapsedTimer m_sincePaint;
};
