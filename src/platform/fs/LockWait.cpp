#include "platform/fs/LockWait.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace {

LockWait *installed = nullptr;

// An exclusive lock of one byte, owned by the open file it is set through.
int setByteLock(int file, qint64 byte, int command)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(file, command, &lock);
}

} // namespace

bool LockWait::take(int file, const QString &path)
{
    Q_UNUSED(path);
    return ::flock(file, LOCK_EX) == 0;
}

bool LockWait::take(int file, qint64 byte, const QString &path, const std::function<QString()> &holders)
{
    Q_UNUSED(path);
    Q_UNUSED(holders);
    return setByteLock(file, byte, F_OFD_SETLKW) == 0;
}

LockWait::Attempt LockWait::attempt(int file)
{
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return Attempt::Taken;
    return errno == EWOULDBLOCK ? Attempt::HeldElsewhere : Attempt::Refused;
}

LockWait::Attempt LockWait::attempt(int file, qint64 byte)
{
    if (setByteLock(file, byte, F_OFD_SETLK) == 0)
        return Attempt::Taken;
    return errno == EAGAIN || errno == EACCES ? Attempt::HeldElsewhere : Attempt::Refused;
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
