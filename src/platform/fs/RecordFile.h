#pragma once

#include <QByteArray>
#include <QString>

// The small files the programs keep beside a project to know who works on
// it and what a change was doing (its journal, its lock file, its live
// file). Anyone may put anything in their place: each is opened without
// following a last link and without waiting (a pipe would wait for a writer
// for ever), and used only when it is a regular file; what is read of one
// is bounded by the bytes read, never by the size it reports.
namespace RecordFile {

// Opens path with access (O_RDONLY or O_RDWR, and O_CREAT | O_EXCL to make
// it) and the flags above; -1, with the system's reason in errno, when it
// cannot be opened, and with why in irregular (if given) when what stands
// there is no regular file.
int open(const QString &path, int access, QString *irregular = nullptr);

struct Content
{
    bool missing = false;  // no file of that name
    QByteArray bytes;      // what it holds, when read
    QString refusal;       // why it was not read, when it was not
    bool unusable = false; // not read because it is no regular file, or holds too much
    bool tooLarge = false; // not read because it holds more than it may
};
// Reads the file at path, at most maxBytes of it: a file holding more is refused.
Content read(const QString &path, qint64 maxBytes);

// Whether a file was opened as open opens it: a regular file.
bool isRegular(int file);
// Why the open file at path (or the name at path, when file is -1) is no
// regular file, as the user is told: "it is a symbolic link, not a regular file".
QString notRegular(const QString &path, int file = -1);

} // namespace RecordFile
