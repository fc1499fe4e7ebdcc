#pragma once

#include <QString>

// Checks for the folders an output run writes and deletes: they must lie in
// the project's own "output" or "temp" folder, reached without links.
namespace OutputFolder {

// True when path exists and, with every link resolved, lies strictly inside
// root (also resolved).
bool isInside(const QString &path, const QString &root);
// Deletes folder with its content when it lies inside root. A link in its
// place is removed itself, and links inside it are removed, never followed.
// True when folder is gone (or never was); else error, when given, says
// "Cannot delete <entry>: <reason>" of the first entry that stayed.
bool removeTree(const QString &folder, const QString &root, QString *error = nullptr);
// Creates the folders of path below root one by one, each made as model
// (the project folder) is: its mode and group, so every member of a shared
// project's group may write the next run into them. False, without going
// on, when one is reached through a link leading out of root; error, when
// given, then says "Cannot create <folder>: <reason>". path must be written
// as root followed by folder names.
bool makePath(const QString &path, const QString &root, const QString &model, QString *error = nullptr);
// Copies source to target as a new file: a file or link in target's place
// is removed first, never written through. False with "Cannot read
// <source>: <reason>", "Cannot delete <target>: <reason>" or "Cannot write
// <target>: <reason>" in error, and no part of target left.
bool copyFile(const QString &source, const QString &target, QString *error);
// Gives path, a file a run made, or every file below the folder path
// (links left alone), the mode and group of the project's files (model,
// with writeBits for its write bits; see FileReplace::shareMode): a run's
// pages are open to the project's group as its files are, whatever the
// umask of the user who ran it.
void shareFiles(const QString &path, const QString &model, unsigned writeBits);
// True when name can stand as one folder name: not empty, no "/" or "\",
// not "." or "..".
bool isPlainName(const QString &name);

} // namespace OutputFolder
