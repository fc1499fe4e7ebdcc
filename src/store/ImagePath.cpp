/*
 * Resolves stored image "file" values, written with either kind of slash, against the project's
 * "img" folder, accepting only relative paths that clean to a place strictly below it.
 */
#include "store/ImagePath.h"

#include "store/ImageFolder.h"

#include <QDir>

QString ImagePath::localPath(QStringView file)
{
    return file.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString ImagePath::folder(const QString &projectFolder)
{
    return QDir::cleanPath(QDir(projectFolder).absoluteFilePath(QStringLiteral("img")));
}

bool ImagePath::isInside(const QString &path, const QString &folder)
{
    // The character after the folder must be "/": "/p/imgs/a" is not inside "/p/img", and neither
    // is "/p/img" itself.
    return !folder.isEmpty() && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/')
           && path.startsWith(folder);
}

QString ImagePath::absoluteFolder(const QString &projectFolder)
{
    return QDir(projectFolder).absolutePath() + QLatin1Char('/');
}

QString ImagePath::resolve(const QString &projectFolder, const QString &file)
{
    return resolveIn(absoluteFolder(projectFolder), folder(projectFolder), file);
}

QString ImagePath::resolveIn(const QString &absoluteProjectFolder, const QString &imageFolder, QStringView file)
{
    const QString local = localPath(file);
    // An absolute value gives "", as does a relative one such as "../a.png", which cleans to
    // "/a.png" outside "/p/img".
    if (QDir::isAbsolutePath(local))
        return {};
    const QString path = QDir::cleanPath(absoluteProjectFolder + local);
    return isInside(path, imageFolder) ? path : QString();
}

bool ImagePath::exists(const QString &projectFolder, const QString &file)
{
    // A fresh ImageFolder for each call, so nothing is remembered from one call to the next.
    return ImageFolder(projectFolder).exists(file);
}

QString ImagePath::importWorkTemplate()
{
    return QStringLiteral(".import-XXXXXX");
}
