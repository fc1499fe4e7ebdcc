/*
 * Sets what the page cache holds of a benchmark's files before the timed rounds. warm reads each
 * file through in 1 MiB chunks, drop flushes each file's data and asks the kernel to discard its
 * cached pages, and line and warmLine build the line that reports which state was used. A file
 * that cannot be opened, synced or advised ends the process through qFatal.
 */
#include "common/Caches.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace Caches {

void warm(const QStringList &files)
{
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        // Reading until a chunk comes back empty covers a file of any size without holding it in
        // memory.
        while (!file.read(1 << 20).isEmpty()) {
        }
    }
}

void drop(const QStringList &files)
{
    for (const QString &path : files) {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        // Only clean pages can be dropped: the file's changes go to disk first.
        if (descriptor < 0 || ::fdatasync(descriptor) != 0 || ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) != 0)
            qFatal("cannot drop %s from the page cache", qPrintable(path));
        ::close(descriptor);
    }
}

QString line(const QString &how)
{
    return QStringLiteral("caches: ") + how;
}

QString warmLine()
{
    return line(QStringLiteral("warm (the files read once before the first round)"));
}

} // namespace Caches
