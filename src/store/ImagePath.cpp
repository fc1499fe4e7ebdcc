#include "store/ImagePath.h"

#include "store/ImageFolder.h"

#include <QDir>

namespace {

// Whether a relative path joined to a clean folder is clean as it stands:
// steps of a name each, none empty, "." or "..", so cleaning would change nothing.
bool isPlainSteps(QStringView local)
{
    if (local.startsWith(u':')) // a resource path, absolute
        return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= local.size(); ++i) {
        if (i < local.size() && local[i] != u'/')
            continue;
        const QStringView step = local.mid(start, i - start);
        if (step.isEmpty() || step == u"." || step == u"..")
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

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
    return !folder.isEmpty() && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/')
           && path.startsWith(folder);
}

QString ImagePath::absoluteFolder(const QString &projectFolder)
{
    const QString folder = QDir(projectFolder).absolutePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); // clean even for the root
}

QString ImagePath::resolve(const QString &projectFolder, const QString &file)
{
    return resolveIn(absoluteFolder(projectFolder), folder(projectFolder), file);
}

QString ImagePath::resolveIn(const QString &absoluteProjectFolder, const QString &imageFolder, QStringView file)
{
    const QString local = localPath(file);
    // Most values are plain steps: joined as they are, not cleaned at each
    // of thousands of images.
    const bool plain = isPlainSteps(local);
    if (!plain && QDir::isAbsolutePath(local))
        return {};
    const QString path = plain ? absoluteProjectFolder + local : QDir::cleanPath(absoluteProjectFolder + local);
    return isInside(path, imageFolder) ? path : QString();
}

bool ImagePath::exists(const QString &projectFolder, const QString &file)
{
    return ImageFolder(projectFolder).exists(file);
}

QString ImagePath::importWorkTemplate()
{
    return QStringLiteral(".import-XXXXXX");
}
