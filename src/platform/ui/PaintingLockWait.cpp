#include "platform/ui/PaintingLockWait.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/WaitCancelled.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/LockWaitNotice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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

bool PaintingLockWait::take(int file, const QString &path)
{
    if (!onWindowsThread())
        return LockWait::take(file, path);
    // The system tells no one when the lock is let go: the timer's ticks
    // wake the wait to try again.
    QTimer retry;
    retry.start(RetryInterval);
    const QDeadlineTimer moment(NoticeAfter);
    Attempt attempt = Attempt::HeldElsewhere;
    EventWait::until([&] {
        attempt = LockWait::attempt(file);
        return attempt != Attempt::HeldElsewhere || moment.hasExpired();
    });
    if (attempt != Attempt::HeldElsewhere)
        return attempt == Attempt::Taken;
    LockWaitNotice notice(file, path, CommandGuard::mayCancel());
    EventWait::during([&notice] { dialogs().showModal(notice); });
    // A notice that cannot be cancelled goes on trying where it was closed.
    EventWait::until([&notice] { return notice.outcome() != LockWaitNotice::Waiting; });
    switch (notice.outcome()) {
    case LockWaitNotice::Taken:
        return true;
    case LockWaitNotice::Refused:
        return false;
    case LockWaitNotice::Waiting:
    case LockWaitNotice::Cancelled:
        break;
    }
    throw WaitCancelled(path);
}
