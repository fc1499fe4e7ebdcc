#pragma once

#include "platform/fs/ByteLock.h"
#include "store/ProjectPath.h"

#include <QString>
#include <functional>
#include <memory>

// What a run (one process) that writes a project leaves when it ends early
// is known from a record, never from names alone: every work file, old
// content and staged folder the run makes carries its mark (RunMark), and
// the run records that mark at a slot of the project's live file, which it
// holds from before its first such file until it lets go of the slot. A
// record whose slot nobody holds is one of a run that ended: what carries
// its mark in the project's folders (ProjectPath::workFolders) is what it
// left, and goes with the record (removeEnded). Nothing else is ever taken
// for a leftover, whatever its name; and a write that finds no ended record
// looks into no folder.
//
// The slots are the ones a program holding the project holds (ProjectLock):
// its mark is recorded at its slot from the take to the release. A write
// by a process that does not hold the project (a new project's creation, a
// book's deletion once it is closed) holds a slot for the write (Scope).
class RunRecord
{
public:
    RunRecord() = default;
    // Lets go of the slot (release).
    ~RunRecord();
    RunRecord(RunRecord &&other) noexcept;
    RunRecord &operator=(RunRecord &&other) noexcept;
    RunRecord(const RunRecord &) = delete;
    RunRecord &operator=(const RunRecord &) = delete;

    // Holds a slot of the project's live file, shared, with this run's mark
    // recorded at it: the first one from 1 on that listed does not name,
    // nobody holds and that keeps no record of a run that ended. Not held,
    // with why in error (if given), when the live file cannot be locked or
    // is no regular file.
    static RunRecord take(const ProjectPath &project, const std::function<bool(qint64 slot)> &listed,
                          QString *error = nullptr);

    bool held() const { return m_lock.held(); }
    qint64 slot() const { return m_slot; }
    // The live file's identity (FileStamp::identity) as it was when the slot was held.
    QString liveIdentity() const { return m_lock.identity(); }
    // Whether the live file the slot is held in is still the project's
    // (no one removed it since).
    bool onLiveFile(const ProjectPath &project) const { return m_lock.stillNamed(project.liveFile()); }
    // Clears the record and lets go of the slot; the live file goes with the
    // last hold of it, once it keeps no record.
    void release();

    // The record of one write of the project by this process, from before
    // its first work file to its end: the slot this process holds for the
    // project (put back where its live file was removed), else a slot held
    // for the write, which writes of the process that run at once share.
    class Scope
    {
    public:
        explicit Scope(const ProjectPath &project);

    private:
        std::shared_ptr<RunRecord> m_own;
    };

    // Removes what runs that ended left in the project's folders, and their
    // records; the live file goes once it keeps no record and no one holds
    // it. Nothing while a journal waits: the old contents it keeps carry its
    // writer's mark. Looks into no folder when no run ended.
    static void removeEnded(const ProjectPath &project);

private:
    ByteLock m_lock;
    qint64 m_slot = 0;
    QString m_live;
    qint64 m_pid = 0; // the process that took it: a fork clears no record of it
};
