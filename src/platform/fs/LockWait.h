#pragma once

#include <QString>
#include <functional>

// How this process waits for the exclusive lock on a file that another
// process holds (a program saving or exporting on the same project): the
// whole file (flock), or one byte of a file that is never replaced (an
// open-file-description lock, ByteLock). The plain wait blocks the thread
// in the system until the lock is free; a program with windows installs its
// own so they keep painting meanwhile, and the user, told who holds the
// file, may cancel the wait.
class LockWait
{
public:
    enum class Attempt { Taken, HeldElsewhere, Refused };

    virtual ~LockWait() = default;

    // Takes the exclusive lock on the open file at path, waiting as long as
    // another holds it; false when the system refuses it. A wait the user
    // cancels raises WaitCancelled.
    virtual bool take(int file, const QString &path);
    // The same for the exclusive lock on one byte of the open file. The
    // system names no process for such a lock: holders says who holds it,
    // as the user is told.
    virtual bool take(int file, qint64 byte, const QString &path, const std::function<QString()> &holders);
    // One try at the lock that does not wait.
    static Attempt attempt(int file);
    static Attempt attempt(int file, qint64 byte);
};

// The installed wait.
LockWait &lockWait();
// Installs a wait (not owned); nullptr brings back the plain one.
void setLockWait(LockWait *wait);
