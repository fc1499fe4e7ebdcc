#include "platform/fs/FileReplace.h"

#include "platform/fs/FileAttributes.h"
#include "platform/fs/ReplaceSteps.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Work files are hidden beside their target, under a unique name.
QString workTemplate(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

} // namespace

namespace FileReplace {

bool replace(const QString &target, const QByteArray &bytes, QString *error)
{
    QTemporaryFile work(workTemplate(target));
    QString message;
    QString reason;
    if (!work.open()) {
        message = cannotWrite(target, work.errorString());
    } else {
        keepMode(work.fileName(), target);
        if (!replaceSteps().write(work, bytes)) {
            message = cannotWrite(target, work.errorString());
        } else if (!replaceSteps().sync(work, &reason)) {
            message = cannotWrite(target, reason);
        } else {
            work.close();
            if (putInPlace(work.fileName(), target, &message)) {
                work.setAutoRemove(false);
                return true;
            }
        }
    }
    if (error)
        *error = message;
    return false;
}

QString cannotWrite(const QString &file, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(file, reason);
}

QString reserveBeside(const QString &target, const QString &model, unsigned writeBits, QString *error)
{
    QTemporaryFile work(workTemplate(target));
    if (!work.open()) {
        if (error)
            *error = cannotWrite(target, work.errorString());
        return QString();
    }
    if (!shareMode(work.fileName(), model, writeBits))
        keepMode(work.fileName(), model);
    work.setAutoRemove(false);
    return work.fileName();
}

bool makeAs(const QString &target, const QString &model, unsigned writeBits)
{
    const QString work = reserveBeside(target, model, writeBits, nullptr);
    if (work.isEmpty())
        return false;
    // A link, unlike a rename, never takes the place of a file made meanwhile.
    const bool made = ::link(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) == 0;
    QFile::remove(work);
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

QString freeNameBeside(const QString &target, QString *error)
{
    // The probe holds the name while it is made and frees it when it goes.
    QTemporaryFile probe(workTemplate(target));
    if (probe.open())
        return probe.fileName();
    if (error)
        *error = cannotWrite(target, probe.errorString());
    return QString();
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
    const bool grouped = (::stat(name.constData(), &own) == 0 && own.st_gid == model.st_gid)
        || ::chown(name.constData(), uid_t(-1), model.st_gid) == 0;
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
