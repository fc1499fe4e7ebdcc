#include "platform/fs/FreeSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <sys/statvfs.h>

namespace {

// The path itself or its nearest existing parent folder.
QString existing(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

FreeSpace::Query &installedQuery()
{
    static FreeSpace::Query query = ::statvfs;
    return query;
}

} // namespace

FreeSpace FreeSpace::of(const QString &path)
{
    FreeSpace space;
    struct statvfs info;
    if (path.isEmpty() || installedQuery()(QFile::encodeName(existing(path)).constData(), &info) != 0)
        return space;
    space.valid = true;
    // The blocks kept for root are no ordinary user's.
    space.bytesAvailable = qint64(info.f_bavail) * qint64(info.f_frsize);
    return space;
}

void FreeSpace::setQuery(Query query)
{
    installedQuery() = query ? query : ::statvfs;
}

QString FreeSpace::mountPoint(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Reads the mount table: only for messages.
    const QStorageInfo storage(existing(path));
    return storage.isValid() ? storage.rootPath() : QString();
}
