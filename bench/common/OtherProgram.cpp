/*
 * Replaces a file the way an outside program would, by writing a ".other" work file beside it and
 * renaming that over the target, and reads files back whole. Any failure ends the process.
 */
#include "common/OtherProgram.h"

#include <QFile>

#include <cstdio>

namespace OtherProgram {

void write(const QString &path, const QByteArray &bytes)
{
    const QString work = path + QStringLiteral(".other");
    QFile file(work);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(work));
    // Closing flushes the work file's data before the rename.
    file.close();
    // rename replaces the target in one step, so a reader sees either the old bytes or the new
    // ones.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) != 0)
        qFatal("cannot rename over %s", qPrintable(path));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace OtherProgram
