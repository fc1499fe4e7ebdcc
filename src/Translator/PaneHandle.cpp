/*
 * A drag strip with a split cursor that emits Dragged with the pointer's x, mapped into the
 * parent, on each move while the left button is held.
 */
#include "Translator/PaneHandle.h"

#include <QMouseEvent>

namespace translator {

PaneHandle::PaneHandle(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setToolTip(QStringLiteral("Drag to widen or narrow the table of contents"));
}

void PaneHandle::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without the left button held emit nothing.
    if (event->buttons() & Qt::LeftButton)
        emit Dragged(mapToParent(event->position().toPoint()).x());
}

} // namespace translator
