#include "platform/fs/FileAttributes.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QFile::Permissions kWriteBits = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
// Qt answers the User bits by asking access(), which grants root everything;
// the mode bits alone tell whether the file is marked.
const QFile::Permissions kModeWriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace

namespace FileAttributes {

bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & kModeWriteBits);
}

bool setReadOnly(const QString &path)
{
    return QFileInfo::exists(path) && QFile::setPermissions(path, QFile::permissions(path) & ~kWriteBits);
}

bool setNormal(const QString &path)
{
    return QFileInfo::exists(path) && QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

} // namespace FileAttributes
