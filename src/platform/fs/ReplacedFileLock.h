#pragma once

#include <QString>

// Held while a small file that is rewritten by replacing it (a lock file
// listing several programs) is read and written again, so two processes
// doing that at once do not drop each other's change. An exclusive lock on
// the file as it is named at the time (created empty when missing), which
// the system drops when the holder ends however it ends. Where the file
// can be neither opened nor created (a read-only folder), nothing is held
// and the update goes on unguarded: it cannot be written there either.
// A file made when missing (a lock file) is held only while it is a
// regular file: what else stands at its path (a link, a pipe) is never
// followed or waited on (RecordFile), and the update's read refuses it.
// While another process holds the lock, the wait passes as the installed
// LockWait has it; one the user cancels raises WaitCancelled, with nothing held.
class ReplacedFileLock
{
public:
    // Whether a missing file is created empty to be locked (a lock file), or
    // left missing, with nothing held (a chapter file: its rewrite fails).
    enum Missing { Create, Leave };

    // A file created here is made as a new file like model, with writeBits
    // for its write bits (see FileReplace::makeAs), so whoever may write
    // model may lock and rewrite it too; rw-r--r-- without a model.
    explicit ReplacedFileLock(const QString &path, Missing missing = Create, const QString &model = {},
                              unsigned writeBits = 0);
    ~ReplacedFileLock();
    ReplacedFileLock(const ReplacedFileLock &) = delete;
    ReplacedFileLock &operator=(const ReplacedFileLock &) = delete;

private:
    int m_file = -1;
};
