#include "output/OutputFolder.h"

#include "platform/fs/FileReplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace OutputFolder {

namespace {

bool under(const QString &path, const QString &root, bool orSame)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    return !resolved.isEmpty() && !resolvedRoot.isEmpty()
        && (resolved.startsWith(resolvedRoot + QLatin1Char('/')) || (orSame && resolved == resolvedRoot));
}

} // namespace

bool isInside(const QString &path, const QString &root)
{
    return under(path, root, false);
}

bool removeTree(const QString &folder, const QString &root)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return under(info.absolutePath(), root, true) && QFile::remove(folder);
    if (!info.exists())
        return true;
    // QDir::removeRecursively removes links it meets without following them.
    return info.isDir() && isInside(folder, root) && QDir(folder).removeRecursively();
}

bool makePath(const QString &path, const QString &root, const QString &model)
{
    const QString top = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    if (target == top)
        return QFileInfo(top).isDir();
    if (!target.startsWith(top + QLatin1Char('/')))
        return false;
    QString current = top;
    for (const QString &name : target.mid(top.size() + 1).split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + name;
        if (!QFileInfo::exists(current) && !QFileInfo(current).isSymLink())
            FileReplace::makeFolder(current, model);
        if (!QFileInfo(current).isDir() || !isInside(current, top))
            return false;
    }
    return true;
}

void shareFiles(const QString &path, const QString &model, unsigned writeBits)
{
    const QFileInfo top(path);
    if (top.isSymLink())
        return;
    if (top.isFile())
        FileReplace::shareMode(path, model, writeBits);
    if (!top.isDir())
        return;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (const QFileInfo file(files.next()); !file.isSymLink())
            FileReplace::shareMode(file.filePath(), model, writeBits);
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace OutputFolder
