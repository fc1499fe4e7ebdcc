#include "platform/fs/TempFolders.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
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
    if ((::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && isPrivate(path))
        return withSlash(folder);
    // Someone else holds that name: a fresh folder of our own for this process.
    static QByteArray fresh;
    if (fresh.isEmpty() || !isPrivate(fresh)) {
        QByteArray pattern = path + "-XXXXXX";
        fresh = ::mkdtemp(pattern.data()) ? pattern : QByteArray();
    }
    return fresh.isEmpty() ? QString() : withSlash(QFile::decodeName(fresh));
}

} // namespace TempFolders
