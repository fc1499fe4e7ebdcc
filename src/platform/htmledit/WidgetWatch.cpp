/*
 * Moves an event filter between widgets; the guarded pointer empties itself when the watched
 * widget dies.
 */
#include "platform/htmledit/WidgetWatch.h"

#include <QWidget>

bool watchWidget(QObject &filter, QPointer<QWidget> &watched, QWidget *target)
{
    if (target == watched)
        return false;
    if (watched)
        watched->removeEventFilter(&filter);
    watched = target;
    if (target)
        target->installEventFilter(&filter);
    return true;
}
