/*
 * Blocks in flock for the exclusive lock, or tries once without blocking, and hands out either an
 * installed override or the built-in plain wait.
 */
#include "platform/fs/LockWait.h"

#include <cerrno>
#include <sys/file.h>

namespace {

LockWait *installed = nullptr;

} // namespace

bool LockWait::take(int file, const QString &path)
{
    Q_UNUSED(path);
    return ::flock(file, LOCK_EX) == 0;
}

LockWait::Attempt LockWait::attempt(int file)
{
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return Attempt::Taken;
    // EWOULDBLOCK means another holder; any other errno is a refusal.
    return errno == EWOULDBLOCK ? Attempt::HeldElsewhere : Attempt::Refused;
}

LockWait &lockWait()
{
    static LockWait plain;
    return installed ? *installed : plain;
}

void setLockWait(LockWait *wait)
{
    installed = wait;
}
