#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What a project command left on disk.
namespace ProjectFiles {

// Every file below folder (hidden ones too) with its bytes, by relative path.
QMap<QString, QByteArray> snapshot(const QString &folder);
// The same with each file's mode bits (octal) before its bytes.
QMap<QString, QByteArray> snapshotWithModes(const QString &folder);
// The same with each folder below folder, hidden ones too, as "path/".
QMap<QString, QByteArray> snapshotWithFolders(const QString &folder);
// The mode bits (07777 at most) of every file and folder below folder,
// hidden ones too, by relative path; folders as "path/".
QMap<QString, unsigned> modes(const QString &folder);
// That snapshot with the time stamps that changes write into titles (the
// time of the run) left out of its UTF-16 files.
QMap<QString, QByteArray> snapshotWithoutStamps(const QString &folder);
// The work files a rewrite left beside the chapter files in folder.
QStringList workFiles(const QString &folder);
// A file as the store writes it: UTF-16 LE after a byte-order mark ("" without one).
QString utf16Text(const QString &path);
// The same of bytes read.
QString utf16Decoded(const QByteArray &bytes);
// Text as the store writes it: byte-order mark and UTF-16 LE.
QByteArray utf16Bytes(const QString &text);
// Takes the translation identifiers out of the chapter files of a project
// folder, as a project never exported has none.
bool removeTransIds(const QString &projectFolder);
// The declaration and document type a new project file and a new book file
// begin with, written out here as the formats give them.
QString NewProjectDocType();
QString NewBookDocType();

} // namespace ProjectFiles
