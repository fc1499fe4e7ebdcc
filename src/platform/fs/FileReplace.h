#pragma once

#include "platform/fs/WorkFileLock.h"

#include <QByteArray>
#include <QString>

// Puts a file's new content in place in one step: the bytes go to a work
// file beside the target, are flushed to disk, and the work file is renamed
// over the target (a read-only target too). On any failure the target keeps
// its old content and the work file is removed. Sync and rename are the
// installed ReplaceSteps. Each work file is held (WorkFileLock) by its
// writer until it is in place or gone.
namespace FileReplace {

// Replaces (or creates) target with bytes, keeping target's mode and group.
// A failure names target, never the work file, with the system's reason.
bool replace(const QString &target, const QByteArray &bytes, QString *error = nullptr);
// The same with the new file made as reserveBeside makes a work file: the
// mode and group of model, with writeBits for its write bits.
bool replaceAs(const QString &target, const QByteArray &bytes, const QString &model, unsigned writeBits,
               QString *error = nullptr);
// "Cannot write <file>: <reason>", the message of every failed write, which
// names the file the user knows.
QString cannotWrite(const QString &file, const QString &reason);
// Creates a new empty file of a unique name beside target, for a work file
// that is renamed over target later, and holds it; not held, with the
// reason in error, when the folder takes no new file. It has the mode and
// group of model already, with writeBits for its write bits (see
// shareMode), so its writer can fill it even where model is marked
// read-only; rw-r--r-- where model is missing.
WorkFileLock reserveBeside(const QString &target, const QString &model, unsigned writeBits, QString *error);
// Makes target, missing so far, an empty file made as reserveBeside makes
// a work file, in one step: no one finds it there with another mode or
// group, and a run that ends meanwhile leaves nothing else behind. False
// when target is there already or cannot be made so (a folder that takes
// no new file, a file system without hard links).
bool makeAs(const QString &target, const QString &model, unsigned writeBits);
// Renames work over target in one step (ReplaceSteps::rename); false with
// "Cannot write <target>: <reason>" in error.
bool putInPlace(const QString &work, const QString &target, QString *error);
// A name beside target that no file has, of the same form as a work
// file's (this run's mark in it), for target's old content to be renamed
// to, or a folder to be made under. Nothing is made: no file of the name is
// left when the run ends.
QString freeNameBeside(const QString &target);
// Gives the work file target's mode bits and group, so the rename keeps
// them (a file others of the group may write stays so); a target that does
// not exist yet gets the usual rw-r--r--.
void keepMode(const QString &work, const QString &target);
// Gives a new file or folder the mode bits and group of model, with
// writeBits (0222 at most) for its write bits: a new file of a project is
// made as the project's own files are, even while the model (the project
// file) is marked in use. A file made after a folder takes its bits
// without the search bits. False when model is missing.
bool shareMode(const QString &file, const QString &model, unsigned writeBits);
// Makes folder, missing so far, as a new folder beside or below the folder
// model is made: its mode bits, its write bits and its group (shareMode).
// False, with the reason in errno, when it cannot be made.
bool makeFolder(const QString &folder, const QString &model);

} // namespace FileReplace
