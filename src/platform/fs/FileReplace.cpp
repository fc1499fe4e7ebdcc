#include "platform/fs/FileReplace.h"

#include "platform/fs/FileAttributes.h"
#include "platform/fs/ReplaceSteps.h"
#include "platform/fs/RunMark.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Work files are hidden beside their target, under a unique name.
QString workTemplate(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

// A new file made as model is (see reserveBeside).
void madeAs(const QString &file, const QString &model, unsigned writeBits)
{
    if (!FileReplace::shareMode(file, model, writeBits))
        FileReplace::keepMode(file, model);
}

} // namespace

namespace FileReplace {

bool replace(const QString &target, const QByteArray &bytes, QString *error)
{
    return replaceAs(target, bytes, target, FileAttributes::writeBits(target), error);
}

bool replaceAs(const QString &target, const QByteArray &bytes, const QString &model, unsigned writeBits, QString *error)
{
    QString reason;
    const WorkFileLock work = WorkFileLock::make(workTemplate(target), &reason);
    QFile file(work.path());
    // Opened before it takes its mode: a model marked read-only gives no write bit.
    const bool opened = work.held() && file.open(QIODevice::WriteOnly);
    if (opened)
        madeAs(work.path(), model, writeBits);
    QString message;
    if (!opened || !replaceSteps().write(file, bytes)) {
        message = cannotWrite(target, work.held() ? file.errorString() : reason);
    } else if (!replaceSteps().sync(file, &reason)) {
        message = cannotWrite(target, reason);
    } else {
        file.close();
        if (putInPlace(work.path(), target, &message))
            return true;
    }
    if (work.held())
        QFile::remove(work.path());
    if (error)
        *error = message;
    return false;
}

QString cannotWrite(const QString &file, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(file, reason);
}

WorkFileLock reserveBeside(const QString &target, const QString &model, unsigned writeBits, QString *error)
{
    QString reason;
    WorkFileLock work = WorkFileLock::make(workTemplate(target), &reason);
    if (!work.held()) {
        if (error)
            *error = cannotWrite(target, reason);
        return work;
    }
    madeAs(work.path(), model, writeBits);
    return work;
}

bool makeAs(const QString &target, const QString &model, unsigned writeBits)
{
    // Made without a name first where the file system can, and given its
    // name when complete: a run that ends meanwhile leaves nothing.
    const int unnamed = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        const QString handle = QStringLiteral("/proc/self/fd/%1").arg(unnamed);
        madeAs(handle, model, writeBits);
        const bool named = ::linkat(AT_FDCWD, QFile::encodeName(handle).constData(), AT_FDCWD,
                                    QFile::encodeName(target).constData(), AT_SYMLINK_FOLLOW) == 0;
        const int reason = errno;
        ::close(unnamed);
        // Only a system without /proc takes the other way.
        if (named || reason != ENOENT)
            return named;
    }
    const WorkFileLock work = reserveBeside(target, model, writeBits, nullptr);
    if (!work.held())
        return false;
    // A link, unlike a rename, never takes the place of a file made meanwhile.
    const bool made = ::link(QFile::encodeName(work.path()).constData(), QFile::encodeName(target).constData()) == 0;
    QFile::remove(work.path());
    return made;
}

bool putInPlace(const QString &work, const QString &target, QString *error)
{
    QString reason;
    if (replaceSteps().rename(work, target, &reason))
        return true;
    *error = cannotWrite(target, reason);
    return false;
}

QString freeNameBeside(const QString &target)
{
    // Nothing holds it: a name of this run's own is taken by no one else.
    for (;;) {
        const QString name = RunMark::fill(workTemplate(target));
        struct stat entry;
        if (::lstat(QFile::encodeName(name).constData(), &entry) != 0)
            return name;
    }
}

namespace {

void giveMode(const QString &file, const struct stat &model, mode_t writeBits)
{
    const QByteArray name = QFile::encodeName(file);
    mode_t mode = (model.st_mode & 07555) | (writeBits & 0222);
    // Only a member of the group may give the file its group. A file left
    // in the writer's group hands that group no more than everyone has: the
    // members of the model's group among them keep what they had as others.
    struct stat own;
    const bool made = ::stat(name.constData(), &own) == 0;
    if (made && S_ISDIR(model.st_mode) && !S_ISDIR(own.st_mode))
        mode &= 0666;
    const bool grouped = (made && own.st_gid == model.st_gid) || ::chown(name.constData(), uid_t(-1), model.st_gid) == 0;
    if (!grouped)
        mode = (mode & ~mode_t(0070)) | (mode & (mode << 3) & 0070);
    ::chmod(name.constData(), mode);
}

bool statOf(const QString &path, struct stat *info)
{
    return ::stat(QFile::encodeName(path).constData(), info) == 0;
}

} // namespace

void keepMode(const QString &work, const QString &target)
{
    struct stat info;
    if (!statOf(target, &info)) {
        ::chmod(QFile::encodeName(work).constData(), 0644);
        return;
    }
    giveMode(work, info, info.st_mode);
}

bool shareMode(const QString &file, const QString &model, unsigned writeBits)
{
    struct stat info;
    if (!statOf(model, &info))
        return false;
    giveMode(file, info, writeBits);
    return true;
}

bool makeFolder(const QString &folder, const QString &model)
{
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        return false;
    shareMode(folder, model, FileAttributes::writeBits(model));
    return true;
}

} // namespace FileReplace
