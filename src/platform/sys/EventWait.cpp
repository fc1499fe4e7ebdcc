#include "platform/sys/EventWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

// A wait that starts while posted events are being delivered would not see
// the events still queued behind the current one until something new is
// posted: the event dispatcher only looks at the queue again when woken. The
// web engine posts its work once and then waits for it to run, so a page's
// answer could sit there for seconds, or for good. Waking the dispatcher
// first lets the wait deliver them.
void EventWait::until(const std::function<bool()> &done, QEventLoop::ProcessEventsFlags flags)
{
    if (done())
        return;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    while (!done())
        QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
}
