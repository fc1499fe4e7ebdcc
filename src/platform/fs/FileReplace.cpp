#include "platform/fs/FileReplace.h"

#include "platform/fs/ReplaceSteps.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Work files are hidden beside their target, under a unique name.
QString workTemplate(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

// A new file gets the usual rw-r--r--, not the work file's private mode.
void giveUsualMode(QFile &work)
{
    work.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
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
        giveUsualMode(work);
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
    giveUsualMode(work);
    work.setAutoRemove(false);
    return work.fileName();
}

} // namespace FileReplace
