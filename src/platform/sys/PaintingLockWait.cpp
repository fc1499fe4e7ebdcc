#include "platform/sys/PaintingLockWait.h"

#include "platform/sys/EventWait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

bool onWindowsThread()
{
    const auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

} // namespace

bool PaintingLockWait::take(int file)
{
    if (!onWindowsThread())
        return LockWait::take(file);
    // The system tells no one when the lock is let go: the timer's ticks
    // wake the wait to try again.
    QTimer retry;
    retry.start(RetryInterval);
    Attempt attempt = Attempt::HeldElsewhere;
    EventWait::until([&] {
        attempt = LockWait::attempt(file);
        return attempt != Attempt::HeldElsewhere;
    });
    return attempt == Attempt::Taken;
}
