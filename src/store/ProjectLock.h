#pragma once

#include <QList>
#include <QString>

// The in-use marker of a project file (no write bit) together with a small
// lock file beside it that lists every program holding the project (its
// process, program and computer, and the archive it is writing) and which
// write bits the first marker took from the file. Each program removes only
// its own entry when it closes the project; the marker goes, and the write
// bits come back, when no live holder is left. A run that ends without
// closing the project leaves its entry; the next open tells a holder that
// is gone from one that may still work.
namespace ProjectLock {

struct Holder
{
    qint64 pid = 0;
    QString host;
    QString program;
    QString archive; // being written, absolute; "" for none
    // An archive the entry names outside the project: never touched.
    QString refusedArchive;
};

// The lock file: hidden beside the project file.
QString pathFor(const QString &projectFile);
// Every holder the lock file lists.
QList<Holder> holdersOf(const QString &projectFile);
// A holder on this computer whose process the system says is no more. A
// process of another user still runs; a holder on another computer is
// never judged from here.
bool isGone(const Holder &holder);
// A holder that is this process.
bool isThisProcess(const Holder &holder);
// This process as the lock of projectFile lists it (or would: the program
// it took the project as, or the application's name).
Holder self(const QString &projectFile);
// "Held by <program> (process <pid>) on computer <host>".
QString describe(const Holder &holder);

// The project file's write bits as its owner set them: its own while it is
// not marked, else those its marker took (the owner's when none are known).
unsigned writeBits(const QString &projectFile);

// Marks the project file in use and adds this process, running program, to
// the lock; entries of gone holders are dropped. The write bits the first
// marker recorded stay the ones to give back. False, with the reason in
// error and nothing changed, when the lock file cannot be written: the
// program must not work on the project then (see notRegistered); so too
// when the lock file is there but cannot be read. Only the
// file's owner may mark it: for anyone else an unmarked file stays so (the
// lock still lists the holder), and markNote says what the user is to be
// told of that; it is left alone when all went well.
bool take(const QString &projectFile, const QString &program, QString *error = nullptr, QString *markNote = nullptr);
// The message of a program that could not take the project: it is not opened.
QString notRegistered(const QString &projectFile, const QString &reason);
// Removes this process's entry, under the project file's lock. When no live
// holder is left, gives the file the write bits its marker took (the
// owner's when none are known) and removes the lock file; else the marker
// stays for the others. Where this user may not change the file's mode, a
// copy of it made with the write bits takes its place; where that cannot
// be made either, the lock stays, holding no one but the write
// bits for the next one who can; what the user is to be told of that, or
// of a lock file that cannot be read (left as it is), is returned, "" when
// all went well.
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
