#pragma once

#include <QByteArrayView>
#include <QString>

class QFile;

// The two steps that put a written work file in its target's place: its
// bytes are made durable first, then it is renamed over the target, so a
// crash leaves the old file or the whole new one, never a part. Every
// replace (Utf16Writer, FileReplace) goes through the installed steps; a
// test or a benchmark installs its own to watch or time them, calling these.
class ReplaceSteps
{
public:
    virtual ~ReplaceSteps() = default;

    // Writes every byte to the open work file; false with the system's
    // reason in file.errorString().
    virtual bool write(QFile &file, QByteArrayView bytes);
    // Flushes the open file and syncs it to disk (fsync); false with the
    // system's reason alone in error (the caller names the file).
    virtual bool sync(QFile &file, QString *error);
    // Renames from over to in one step (rename(2)), a read-only target too,
    // noting the replace as this process's own (OwnWrites), and syncs the
    // folder, so the new name outlives a power cut; false with the system's
    // reason alone in error.
    virtual bool rename(const QString &from, const QString &to, QString *error);
    // Keeps from's content under the new name to as well (a hard link; on a
    // file system without links, from is renamed to to), the folder synced;
    // false with the system's reason alone in error.
    virtual bool keep(const QString &from, const QString &to, QString *error);
};

// The installed steps.
ReplaceSteps &replaceSteps();
// Installs steps (not owned); nullptr brings back the plain ones.
void setReplaceSteps(ReplaceSteps *steps);
