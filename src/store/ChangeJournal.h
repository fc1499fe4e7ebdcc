#pragma once

#include "store/ProjectLock.h"

#include <QList>
#include <QString>

// The record of a change of several files of one project, kept beside the
// project file from before the first rename of the change until after its
// last. Each file's new content waits complete in a work file beside it,
// and its old content goes aside (renamed, so nothing is copied) until the
// record is removed; so a change cut short by a crash or a kill can be
// finished or undone from the files alone, the next time the project is
// opened, or by the first program that writes or looks at the project.
//
// Its writer holds the change lock (ChangeLock) from before the record is
// written until it is gone: a record whose change lock can be taken is one
// nobody works on any more, whoever wrote it, wherever, whatever process
// number the system gave since. Its recovery holds the lock throughout, so
// one program recovers it, once.
//
// Every file of the change steps through: old file aside, work file in its
// place. Whether a step was done is seen from the files: an old content
// that exists was set aside, a work file that exists was not renamed yet.
class ChangeJournal
{
public:
    struct Entry
    {
        // A file of the project; or the project folder, new with the change.
        QString target;
        // The target's new content (a staged folder for the project
        // folder); "" when the change removes the target.
        QString work;
        // Where the old content waits; "" when the target is a new file.
        QString aside;
    };

    enum Outcome {
        NoChange,   // no record was found
        Finished,   // every file of the change holds its new content
        RolledBack, // every file holds its old content again
        Failed,     // neither could be done; the record and files stay
        Pending,    // a program holds its change lock: it stays
    };

    // What a recovery did with the file outside the project the change made.
    enum Made {
        NoFile,     // the change makes none
        Complete,   // the change is finished and the file is its own
        NotWritten, // the change was undone before the file was written
        Left,       // the file was written, the change undone: the file stays, as nothing outside the project is touched
    };

    struct Recovery
    {
        Outcome outcome = NoChange;
        QString change;     // what the change was, as its maker named it
        QString error;      // why a recovery failed
        QString made;       // the file outside the project the change made, if any
        Made madeState = NoFile;
        ProjectLock::Holder writer; // pid 0: not named

        // "The last change of the project (...) was interrupted before it was complete."
        QString interrupted() const;
        // Why a Failed recovery failed, as the user is told.
        QString failure() const;
        // What the user is told of a Finished or RolledBack recovery, by the
        // open of the project.
        QString told() const;
        // The same, told by a program that holds the project already (its
        // write, or its look at the files).
        QString toldEarlier() const;

    private:
        // What became of the made file.
        QString madeNote() const;
    };

    // A change of this process, which writes the record.
    ChangeJournal(const QString &projectFile, const QString &change, const QList<Entry> &entries);
    ChangeJournal(const ChangeJournal &) = delete;
    ChangeJournal &operator=(const ChangeJournal &) = delete;

    // The record's place: hidden beside the project file.
    static QString pathFor(const QString &projectFile);
    // Why no other change of the project may be written now: the record of
    // an unfinished one is there, naming its writer, which holds its change
    // lock still. Empty while there is none.
    static QString pendingError(const QString &projectFile);
    // What a write or a look at the files of the project does first: a
    // record nobody works on is recovered (recover), which the user is told
    // once no lock is held; what runs that ended early left is removed, as
    // their records show it (RunRecord::removeEnded). Then why no change may
    // be written now, as pendingError, or why the record can be neither
    // finished nor undone. Empty when a write may go on.
    static QString settle(const QString &projectFile);
    // The same for a read of the files, which leaves what ended runs left
    // to the next write or opening.
    static QString settleBeforeReading(const QString &projectFile);

    // The change makes file, outside the project, after the record is
    // written and before the first rename (the export's package): a change
    // whose file was not written by then is undone, not finished. Noted
    // before the record is written, with what stands at file now.
    void makes(const QString &file);
    // Whether the file the change makes was written since it was noted;
    // true for a change that makes none.
    bool madeWritten() const;
    // Removes the file the change made, when it was written.
    void removeMade() const;

    // Writes the record, synced, before anything is renamed.
    bool write(QString *error);
    // Takes every file to its new content, from whatever step was reached.
    bool finish(QString *error);
    // Takes every file back to its old content, from whatever step was reached.
    bool rollBack(QString *error);
    // Removes the record (the change counts as over), then the old contents
    // and any work file left.
    void close();

    // Finishes or rolls back, under the project file's lock and the change
    // lock, a change nobody works on any more: whoever else holds the
    // project. While another program holds the change lock (its writer, or
    // another recovery) it waits, as the installed LockWait has it, and then
    // finds the record gone or left; while this process holds it, Pending.
    // Its renames count as the renames of another program (OwnWrites).
    static Recovery recover(const QString &projectFile);
    // Removes what creations of projects in folder left that ended before
    // their project file was in place, as their records show it: for every
    // project whose journal or live file is there without its project file,
    // the files and the folder its journal names, or that the run recorded
    // in the live file made (RunRecord). Only while the caller holds the
    // folder's FolderWriteLock, so no creation is running there. A deletion
    // of a project that took the project file away is complete: its record
    // and the old contents it kept go, once nobody holds its change lock.
    static void removeUnfinishedCreations(const QString &folder);
    // Removes a work file, or a staged folder with all it holds.
    static void removeWork(const QString &path);

private:
    // The same for one project; nothing while any of it stands.
    static void removeUnfinishedCreation(const QString &projectFile);
    // settle, with removeLeftovers where leftovers.
    static QString settle(const QString &projectFile, bool leftovers);
    // The largest record read: far more than a change of every file of a
    // big project writes, far less than what would take long to read.
    static constexpr qint64 MaxBytes = 8 * 1024 * 1024;

    static bool read(const QString &projectFile, ChangeJournal &journal, QString *error);
    // False, with why the record at path cannot be read and what to do in error.
    static bool unreadable(const QString &path, const QString &reason, QString *error);
    static bool removeNew(const QString &target);
    bool canFinish() const;
    // Whether the change removes file.
    bool removes(const QString &file) const;
    Made settleMade(Outcome outcome) const;
    // Checks that every path of the record stays where a change may write.
    bool valid() const;

    QString m_projectFile;
    QString m_change;
    QList<Entry> m_entries;
    QString m_made;
    QString m_madeWas; // which file stood at m_made when it was noted
    ProjectLock::Holder m_writer; // pid 0: not named
};
