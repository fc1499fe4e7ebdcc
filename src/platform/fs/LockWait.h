#pragma once

#include <QString>

// How this process waits for the exclusive lock on a file that another
// process holds (a program saving or exporting on the same project). The
// plain wait blocks the thread in the system until the lock is free; a
// program with windows installs its own so they keep painting meanwhile,
// and the user, told who holds the file, may cancel the wait.
class LockWait
{
public:
    enum class Attempt { Taken, HeldElsewhere, Refused };

    virtual ~LockWait() = default;

    // Takes the exclusive lock on the open file at path, waiting as long as
    // another holds it; false when the system refuses it. A wait the user
    // cancels raises WaitCancelled.
    virtual bool take(int file, const QString &path);
    // One try at the lock that does not wait.
    static Attempt attempt(int file);
};

// The installed wait.
LockWait &lockWait();
// Installs a wait (not owned); nullptr brings back the plain one.
void setLockWait(LockWait *wait);
