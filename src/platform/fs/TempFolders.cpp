#include "platform/fs/TempFolders.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Ours alone: a real folder (not a link) owned by us that nobody else may enter.
bool isPrivate(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 0777) == 0700;
}

} // namespace

namespace TempFolders {

QString system()
{
    return withSlash(QDir::tempPath());
}

QString privateFolder()
{
    const QString folder = system() + QStringLiteral("vellumor-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivate(path) ? withSlash(folder) : QString();
}

} // namespace TempFolders
