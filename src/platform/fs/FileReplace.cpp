#include "platform/fs/FileReplace.h"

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
    if (!work.open()) {
        message = QStringLiteral("Cannot create a file beside %1: %2").arg(target, work.errorString());
    } else {
        keepMode(work.fileName(), target);
        if (work.write(bytes) != bytes.size()) {
            message = QStringLiteral("Cannot write %1: %2").arg(work.fileName(), work.errorString());
        } else if (replaceSteps().sync(work, &message)) {
            work.close();
            if (replaceSteps().rename(work.fileName(), target, &message)) {
                work.setAutoRemove(false);
                return true;
            }
        }
    }
    if (error)
        *error = message;
    return false;
}

QString reserveBeside(const QString &target, QString *error)
{
    QTemporaryFile work(workTemplate(target));
    if (!work.open()) {
        if (error)
            *error = QStringLiteral("Cannot create a file beside %1: %2").arg(target, work.errorString());
        return QString();
    }
    keepMode(work.fileName(), target);
    work.setAutoRemove(false);
    return work.fileName();
}

QString freeNameBeside(const QString &target, QString *error)
{
    // The probe holds the name while it is made and frees it when it goes.
    QTemporaryFile probe(workTemplate(target));
    if (probe.open())
        return probe.fileName();
    if (error)
        *error = QStringLiteral("Cannot create a file beside %1: %2").arg(target, probe.errorString());
    return QString();
}

void keepMode(const QString &work, const QString &target)
{
    const QByteArray workName = QFile::encodeName(work);
    struct stat info;
    if (::stat(QFile::encodeName(target).constData(), &info) != 0) {
        ::chmod(workName.constData(), 0644);
        return;
    }
    // Only a member of the group may give the file its group; a file left
    // in the writer's group does not hand that group the target's rights.
    const bool grouped = ::chown(workName.constData(), uid_t(-1), info.st_gid) == 0;
    ::chmod(workName.constData(), info.st_mode & (grouped ? 07777 : 07707));
}

} // namespace FileReplace
