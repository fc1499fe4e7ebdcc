#pragma once

#include <QString>
#include <functional>

// An exclusive lock between processes on a file of a project that is
// rewritten by replacing it, held for one read-modify-write of the file or
// for a change of several files until it is in place. Two locks of one file
// in this process share one hold (the process would otherwise wait for
// itself); the hold ends with the last of them. A file that does not exist
// is not locked, and not made. Waiting for another process's hold may run
// the event loop (LockWait); a wait the user cancels raises WaitCancelled,
// with nothing held.
class ExclusiveFileLock
{
public:
    explicit ExclusiveFileLock(const QString &path);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock &) = delete;
    ExclusiveFileLock &operator=(const ExclusiveFileLock &) = delete;

    // Whether this process holds a lock of any file.
    static bool anyHeld();
    // Runs task once this process holds no lock any more, at once when it
    // holds none: what waits for a person (a message) waits until no other
    // program has to wait for this one. Tasks run in the order given.
    static void whenNoneHeld(std::function<void()> task);

private:
    QString m_key; // "" while nothing is held
};
