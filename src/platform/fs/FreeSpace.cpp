#include "platform/fs/FreeSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

FreeSpace FreeSpace::of(const QString &path)
{
    FreeSpace space;
    if (path.isEmpty())
        return space;
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid() || !storage.isReady())
        return space;
    space.valid = true;
    space.bytesAvailable = storage.bytesAvailable();
    space.mountPoint = storage.rootPath();
    return space;
}
