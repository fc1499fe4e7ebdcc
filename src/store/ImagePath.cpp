#include "store/ImagePath.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool inside(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

QString imageFolder(const QString &projectFolder)
{
    return QDir::cleanPath(QDir(projectFolder).absoluteFilePath(QStringLiteral("img")));
}

} // namespace

QString ImagePath::localPath(const QString &file)
{
    return QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ImagePath::resolve(const QString &projectFolder, const QString &file)
{
    const QString local = localPath(file);
    if (QDir::isAbsolutePath(local))
        return {};
    const QString path = QDir::cleanPath(QDir(projectFolder).absoluteFilePath(local));
    return inside(path, imageFolder(projectFolder)) ? path : QString();
}

bool ImagePath::exists(const QString &projectFolder, const QString &file)
{
    const QFileInfo info(resolve(projectFolder, file));
    if (info.filePath().isEmpty() || !info.isFile())
        return false;
    return inside(info.canonicalFilePath(), QFileInfo(imageFolder(projectFolder)).canonicalFilePath());
}
