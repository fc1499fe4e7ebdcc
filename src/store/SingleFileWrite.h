#pragma once

#include "platform/fs/ExclusiveFileLock.h"
#include "store/RunRecord.h"

#include <QString>
#include <optional>

// Held for one read-modify-write of a single file of a project (a chapter
// file, the book file, the project file), from before the file is read
// until its new text has taken its place: the file's lock between
// processes, so programs writing it take turns and each reads what the one
// before wrote.
//
// No such write may run while an unfinished change of several files is
// recorded beside the project: its recovery would put that change's files
// in place over what it wrote. A record whose writer has ended is recovered
// first (ChangeJournal::settle), before the file's lock is taken, as every
// change takes the project file's lock before the others.
class SingleFileWrite
{
public:
    // projectFile: "" for a file of no project, with no record to look for.
    SingleFileWrite(const QString &projectFile, const QString &file);

    // Why the write may not go on; empty when it may.
    QString refusal() const;

private:
    QString m_projectFile;
    // From before its work file is made: what it leaves if it ends early is known.
    std::optional<RunRecord::Scope> m_run;
    QString m_unsettled; // why a record found first stays
    ExclusiveFileLock m_lock;
};
