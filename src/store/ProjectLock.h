#pragma once

#include <QString>

// The in-use marker of a project file (no write bit) together with a small
// lock file beside it that says which process on which machine holds the
// project, which write bits the marker took from the file (given back when
// the project is closed), and which archive the holder is writing. A run
// that ends without closing the project leaves both; the next open reads
// the lock file to tell a holder that is gone from one that may still work.
namespace ProjectLock {

struct Holder
{
    bool found = false; // a lock file was read
    qint64 pid = 0;
    QString host;
    int writeBits = -1; // -1: not recorded
    QString archive;    // being written; "" for none
};

// The lock file: hidden beside the project file.
QString pathFor(const QString &projectFile);
Holder holderOf(const QString &projectFile);
// A holder on this machine whose process no longer runs.
bool isGone(const Holder &holder);
// A holder that is this process.
bool isThisProcess(const Holder &holder);

// Marks the project file in use and writes the lock for this process. The
// write bits a gone holder recorded stay the ones to give back.
void take(const QString &projectFile);
// Gives the file the write bits its marker took (the owner's when none were
// recorded) and removes the lock file.
void release(const QString &projectFile);
// Notes in this process's lock the archive it starts writing ("" when the
// archive is done), so the next open can remove a partial one.
void noteArchive(const QString &projectFile, const QString &archive);

} // namespace ProjectLock
