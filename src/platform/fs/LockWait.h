#pragma once

#include <QtGlobal>

// How this process waits for the exclusive lock on a file that another
// process holds (a program saving or exporting on the same project): the
// whole file (flock), or one byte of a file that is never replaced (an
// open-file-description lock, ByteLock). The plain wait blocks the thread
// in the system until the lock is free; a program with windows installs its
// own so they keep painting meanwhile.
class LockWait
{
public:
    enum class Attempt { Taken, HeldElsewhere, Refused };

    virtual ~LockWait() = default;

    // Takes the exclusive lock on the open file, waiting as long as another
    // holds it; false when the system refuses it.
    virtual bool take(int file);
    // The same for the exclusive lock on one byte of the open file.
    virtual bool take(int file, qint64 byte);
    // One try at the lock that does not wait.
    static Attempt attempt(int file);
    static Attempt attempt(int file, qint64 byte);
};

// The installed wait.
LockWait &lockWait();
// Installs a wait (not owned); nullptr brings back the plain one.
void setLockWait(LockWait *wait);
