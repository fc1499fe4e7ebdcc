#pragma once

#include "platform/fs/ByteLock.h"

#include <QList>
#include <QString>

// The in-use marker of a project file (no write bit) together with a small
// lock file beside it that lists every program holding the project (its
// process, program and computer, and the archive it is writing) and which
// write bits the first marker took from the file. Each program removes only
// its own entry when it closes the project; the marker goes, and the write
// bits come back, when no live holder is left.
//
// Whether a holder lives is known from a lock, never from its process
// number or computer: each holder holds a byte of its own (its slot) of the
// project's live file, which no write replaces, shared, from the take to
// the release; the system lets go of it when the holder ends however it
// ends, on any computer sharing the folder. Its entry names the slot and
// the live file it holds it in, so an entry whose slot nobody holds in that
// file is one of a holder that has ended. Where that live file is gone
// (someone tidied the hidden files), the entry cannot be judged, and its
// holder, while it lives, puts the live file and its entry back (keep). At
// its slot each holder records the mark of its work files (RunRecord). The
// live file's first byte is the change lock (ChangeLock).
namespace ProjectLock {

struct Holder
{
    qint64 pid = 0;
    QString host;
    QString program;
    QString archive; // being written, absolute; "" for none
    // An archive the entry names outside the project: never touched.
    QString refusedArchive;
    // The byte of the live file it holds; 0 for an entry an earlier version
    // wrote, which holds none.
    qint64 slot = 0;
    // The identity of the live file it holds the slot in (FileStamp::identity);
    // "" where the entry does not say.
    QString liveFile;
};

// The holders the lock file lists, judged by their slots now.
struct Holders
{
    QList<Holder> live;      // hold their slot: the project is theirs
    QList<Holder> ended;     // their slot is free: they ended without closing
    // Nobody can tell: listed by an earlier version, or holding their slot
    // in a live file that is gone.
    QList<Holder> unjudged;
    qint64 ownSlot = 0;      // this process's slot; 0 while it holds none

    // The live holders but this process.
    QList<Holder> others() const;
    // Whether this process is among the live holders.
    bool self() const;
};

// The live file's byte of the change lock; the slots come after it.
constexpr qint64 ChangeByte = 0;

// The lock file: hidden beside the project file.
QString pathFor(const QString &projectFile);
// The live file: hidden beside the project file, never replaced.
QString livePathFor(const QString &projectFile);
// The slots the lock file's entries name.
QList<qint64> listedSlots(const QString &projectFile);
// How a missing live file is made: as the project's new files are.
ByteLock::Made liveFileMade(const QString &projectFile);
// Every holder the lock file lists, as it is now.
Holders holdersOf(const QString &projectFile);
// Who may hold the change lock of projectFile, as the user is told: the
// system names no process for it, so the other programs that hold the
// project, as their entries with a held slot name them.
QString changeHolders(const QString &projectFile);
// This process as the lock of projectFile lists it (or would: the program
// it took the project as, or the application's name).
Holder self(const QString &projectFile);
// "Held by <program> (process <pid>) on computer <host>".
QString describe(const Holder &holder);
// "<program> (process <pid>) on computer <host>" for each, joined by separator.
QString named(const QList<Holder> &holders, const QString &separator = QStringLiteral("\r\n"));

// The project file's write bits as its owner set them: its own while it is
// not marked, else those its marker took (the owner's when none are known).
unsigned writeBits(const QString &projectFile);

// Marks the project file in use and adds this process, running program, to
// the lock, holding a slot; entries of ended holders, and those nobody can
// judge (the user was asked), are dropped. The write bits the first marker
// recorded stay the ones to give back. False, with the reason in error and
// nothing changed, when the lock file cannot be written or no slot can be
// held: the program must not work on the project then (see notRegistered);
// so too when the lock file is there but cannot be read, or the project
// file is gone. Only the file's owner may change its mode: for anyone else
// (a member of the project's group) a copy of the file made by this user,
// without write bits, takes its place, as the project's writes replace it;
// where even that cannot be, the file stays unmarked (the lock still lists
// the holder), and markNote says what the user is to be told of that; it
// is left alone when all went well.
bool take(const QString &projectFile, const QString &program, QString *error = nullptr, QString *markNote = nullptr);
// The message of a program that could not take the project: it is not opened.
QString notRegistered(const QString &projectFile, const QString &reason);
// Whether this process holds the project: then its slot and its entry are
// put back where someone removed the live file or the lock file (or its
// entry) meanwhile, so no other program takes it for ended.
bool keep(const QString &projectFile);
// Removes this process's entry and lets go of its slot, under the project
// file's lock. Entries nobody can judge for a live file that is gone stay.
// When no live holder is left, gives the file the write bits
// its marker took (the owner's when none are known) and removes the lock
// file; else the marker stays for the others. Where this user may not
// change the file's mode, a copy of it made with the write bits takes its
// place; where that cannot be made either, the lock stays, holding no one
// but the write bits for the next one who can; what the user is to be told
// of that, or of a lock file that cannot be read (left as it is), is
// returned, "" when all went well.
QString release(const QString &projectFile);
// The lock lists no holder and keeps only the write bits of a mark its last
// holder could not clear: no program is using the project.
bool isLeftMarked(const QString &projectFile);
// Notes in this process's entry the archive it starts writing ("" when the
// archive is done), so the next open can remove a partial one. Only an
// archive inside the project's folder is noted, by its path relative to
// that folder: an entry naming anything else is refused when read.
void noteArchive(const QString &projectFile, const QString &archive);

} // namespace ProjectLock
