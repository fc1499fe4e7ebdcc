/*
 * Takes a file lock through the event-loop wait on the GUI thread, polling LockWait::attempt on a
 * timer, and uses LockWait's blocking take anywhere else.
 */
#include "platform/sys/PaintingLockWait.h"

#include "platform/sys/EventWait.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

// False under a plain QCoreApplication or on any worker thread.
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
    return until([file] { return LockWait::attempt(file); });
}

bool PaintingLockWait::take(int file, qint64 byte)
{
    if (!onWindowsThread())
        return LockWait::take(file, byte);
    return until([file, byte] { return LockWait::attempt(file, byte); });
}

bool PaintingLockWait::until(const std::function<Attempt()> &attempt)
{
    // The system tells no one when the lock is let go: the timer's ticks
    // wake the wait to try again.
    QTimer retry;
    retry.start(RetryInterval);
    Attempt result = Attempt::HeldElsewhere;
    EventWait::until([&] {
        result = attempt();
        return result != Attempt::HeldElsewhere;
    });
    // Any result other than Taken or HeldElsewhere also ends the wait, and counts as a failure.
    return result == Attempt::Taken;
}
