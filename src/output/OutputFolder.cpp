/*
 * Carries out folder operations for output kept under a root folder. Containment is judged on
 * canonical paths, so links are resolved before any check. removeTree deletes a folder and its
 * content through lstat, readdir, unlink and rmdir, never following a link. makePath creates each
 * missing level and checks again after each one that it still lies under the root. copyFile
 * replaces a target by unlinking it and creating a new file. Failures are reported through an
 * optional error string as "Cannot delete/create path: reason".
 */
#include "output/OutputFolder.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputFolder {

namespace {

bool under(const QString &path, const QString &root, bool orSame)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing path or root never
    // counts as under.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString resolvedRoot = QFileInfo(root).canonicalFilePath();
    // The appended '/' keeps /out/bookx from counting as inside /out/book. orSame also accepts the
    // root itself.
    return !resolved.isEmpty() && !resolvedRoot.isEmpty()
        && (resolved.startsWith(resolvedRoot + QLatin1Char('/')) || (orSame && resolved == resolvedRoot));
}

bool failed(QString *error, const QString &message)
{
    // error may be null. The result is always false, so callers can write "return ok ||
    // failed(...)".
    if (error)
        *error = message;
    return false;
}

bool cannotDelete(QString *error, const QString &path, const QString &reason = FileMessage::systemReason())
{
    return failed(error, QStringLiteral("Cannot delete ") + path + QStringLiteral(": ") + reason);
}

// Deletes entry (a folder with its content, never following a link) and
// stops at the first entry the system refuses, naming it.
bool removeEntry(const QString &entry, QString *error)
{
    const QByteArray path = QFile::encodeName(entry);
    struct stat info;
    // lstat examines a link itself, not its target. An entry already gone (ENOENT) counts as
    // removed.
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT || cannotDelete(error, entry);
    // Non-folders, links included, are unlinked, which leaves a link's target untouched.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) == 0 || errno == ENOENT || cannotDelete(error, entry);
    DIR *folder = ::opendir(path.constData());
    if (!folder)
        return cannotDelete(error, entry);
    // All names are collected and the folder closed before anything is deleted, so no folder
    // changes while it is read and only one folder handle is open at a time.
    QStringList names;
    int readError = 0;
    for (;;) {
        // readdir returns null both at the end and on error; errno, reset here, is the only way to
        // tell the two apart.
        errno = 0;
        const dirent *item = ::readdir(folder);
        if (!item) {
            readError = errno;
            break;
        }
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(folder);
    if (readError != 0)
        return cannotDelete(error, entry, QString::fromLocal8Bit(std::strerror(readError)));
    names.sort(); // the same entry named each time
    for (const QString &name : std::as_const(names))
        if (!removeEntry(entry + QLatin1Char('/') + name, error))
            return false;
    // rmdir runs only after all content is gone; a folder already gone is accepted.
    return ::rmdir(path.constData()) == 0 || errno == ENOENT || cannotDelete(error, entry);
}

} // namespace

bool isInside(const QString &path, const QString &root)
{
    return under(path, root, false);
}

bool removeTree(const QString &folder, const QString &root, QString *error)
{
    const QFileInfo info(folder);
    // A link is judged by the folder that holds it, not by where it points, and then unlinked
    // itself.
    if (info.isSymLink()) {
        if (!under(info.absolutePath(), root, true))
            return cannotDelete(error, folder, QStringLiteral("it lies outside ") + root);
        return removeEntry(folder, error);
    }
    // Nothing to delete counts as success.
    if (!info.exists())
        return true;
    if (!info.isDir())
        return cannotDelete(error, folder, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    // isInside excludes the root itself, so removeTree(root, root) is refused.
    if (!isInside(folder, root))
        return cannotDelete(error, folder, QStringLiteral("it lies outside ") + root);
    return removeEntry(folder, error);
}

bool makePath(const QString &path, const QString &root, const QString &model, QString *error)
{
    const QString top = QDir::cleanPath(root);
    const QString target = QDir::cleanPath(path);
    const auto cannotCreate = [error](const QString &folder, const QString &reason) {
        return failed(error, QStringLiteral("Cannot create ") + folder + QStringLiteral(": ") + reason);
    };
    const QString notFolder = QString::fromLocal8Bit(std::strerror(ENOTDIR));
    // Clean paths are compared as text. When the path is the root, the root only has to be a
    // folder.
    if (target == top)
        return QFileInfo(top).isDir() || cannotCreate(top, notFolder);
    if (!target.startsWith(top + QLatin1Char('/')))
        return cannotCreate(target, QStringLiteral("it lies outside ") + top);
    QString current = top;
    // With root /out and path /out/a/b, this creates /out/a and then /out/a/b.
    for (const QString &name : target.mid(top.size() + 1).split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + name;
        // An existing link is never created over. EEXIST is tolerated when the folder appeared
        // between the check and the creation.
        if (!QFileInfo::exists(current) && !QFileInfo(current).isSymLink()
            && !FileReplace::makeFolder(current, model) && errno != EEXIST)
            return cannotCreate(current, FileMessage::systemReason());
        if (!QFileInfo(current).isDir())
            return cannotCreate(current, notFolder);
        // Checking each level catches an existing link that leads out of the root before anything
        // is made beneath it.
        if (!isInside(current, top))
            return cannotCreate(current, QStringLiteral("a link leads out of ") + top);
    }
    return true;
}

bool copyFile(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failed(error, FileMessage::cannotRead(in));
    // The target is unlinked and then opened with NewOnly, so the copy writes a new file rather
    // than writing through an existing file or link. The open fails if the target reappears in
    // between.
    if (::unlink(QFile::encodeName(target).constData()) != 0 && errno != ENOENT)
        return cannotDelete(error, target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(error, FileReplace::cannotWrite(target, out.errorString()));
    const auto abandon = [&](const QString &message) {
        // A partly written target is removed before the error is returned.
        out.remove();
        return failed(error, message);
    };
    while (!in.atEnd()) {
        // Reads at most 1 MiB (1 << 20 bytes) at a time.
        const QByteArray chunk = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            return abandon(FileMessage::cannotRead(in));
        if (out.write(chunk) != chunk.size())
            return abandon(FileReplace::cannotWrite(target, out.errorString()));
    }
    return out.flush() || abandon(FileReplace::cannotWrite(target, out.errorString()));
}

void shareFiles(const QString &path, const QString &model, unsigned writeBits)
{
    const QFileInfo top(path);
    // A link given as path is left alone.
    if (top.isSymLink())
        return;
    if (top.isFile())
        FileReplace::shareMode(path, model, writeBits);
    if (!top.isDir())
        return;
    // Only files get the mode, not the folders themselves. Without FollowSymlinks the iterator
    // does not descend into linked folders, and linked files are skipped below.
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (const QFileInfo file(files.next()); !file.isSymLink())
            FileReplace::shareMode(file.filePath(), model, writeBits);
}

bool isPlainName(const QString &name)
{
    // Accepts a single path component only: empty, ".", ".." and any name holding either slash are
    // rejected.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace OutputFolder
