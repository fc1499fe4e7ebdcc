#include "platform/sys/EventWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Deferred
{
    QPointer<QObject> context;
    std::function<void()> command;
};

int waits = 0;
std::vector<Deferred> deferred;

// Put-off commands are posted, not run here: the code that waited goes on
// first, and they run once the event loop has them, or, when another wait
// has begun by then, are put off again.
void postDeferred()
{
    for (Deferred &item : std::exchange(deferred, {})) {
        if (QObject *context = item.context)
            QMetaObject::invokeMethod(
                context, [context, command = std::move(item.command)] { EventWait::whenIdle(context, command); },
                Qt::QueuedConnection);
    }
}

// The program counts as busy while one lives.
class Busy
{
public:
    Busy() { ++waits; }
    ~Busy()
    {
        if (--waits == 0)
            postDeferred();
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;
};

// Whether a modal window is on screen. Qt's own list of them
// (QGuiApplication::modalWindow) loses a window whose native window is made
// anew while it is shown, as a window holding a web view's is.
bool modalWindowShown()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWindow *window) { return window->isVisible() && window->modality() != Qt::NonModal; });
}

QEventLoop::ProcessEventsFlags flagsFor(EventWait::Input input)
{
    // Only a modal window may take input during a wait: Qt keeps it from the others.
    const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (input == EventWait::Input::ModalWindow && application && modalWindowShown())
        return QEventLoop::AllEvents;
    return QEventLoop::ExcludeUserInputEvents;
}

} // namespace

// A wait that starts while posted events are being delivered would not see
// the events still queued behind the current one until something new is
// posted: the event dispatcher only looks at the queue again when woken. The
// web engine posts its work once and then waits for it to run, so a page's
// answer could sit there for seconds, or for good. Waking the dispatcher
// first lets the wait deliver them.
void EventWait::until(const std::function<bool()> &done, Input input)
{
    if (done())
        return;
    const Busy busy;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    while (!done())
        QCoreApplication::processEvents(flagsFor(input) | QEventLoop::WaitForMoreEvents);
}

void EventWait::turn(Input input)
{
    const Busy busy;
    QCoreApplication::processEvents(flagsFor(input));
}

void EventWait::during(const std::function<void()> &run)
{
    const Busy busy;
    run();
}

bool EventWait::isWaiting()
{
    return waits > 0;
}

void EventWait::whenIdle(QObject *context, std::function<void()> command)
{
    if (waits == 0)
        command();
    else
        deferred.push_back({context, std::move(command)});
}
