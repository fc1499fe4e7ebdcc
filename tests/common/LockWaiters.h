#pragma once

#include <QString>

// Who waits for a lock between processes, as the system lists the locks
// held and awaited (/proc/locks): a test holds a file's lock and goes on
// only once the program under test waits for it.
namespace LockWaiters {

// Whether a process or thread waits for a flock(2) lock on the file now at
// path, or for an open-file-description lock of bytes of it.
bool waitFor(const QString &path);

} // namespace LockWaiters
