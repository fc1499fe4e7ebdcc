#include "platform/fs/FileReplace.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace FileReplace {

bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("Cannot replace %1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool replace(const QString &target, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile work(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    QString message;
    if (!work.open()) {
        message = QStringLiteral("Cannot create a file beside %1: %2").arg(target, work.errorString());
    } else {
        // A new file gets the usual rw-r--r--, not the work file's private mode.
        work.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (work.write(bytes) != bytes.size() || !work.flush() || ::fsync(work.handle()) != 0) {
            message = QStringLiteral("Cannot write %1: %2").arg(work.fileName(), work.errorString());
        } else {
            work.close();
            if (renameOver(work.fileName(), target, &message)) {
                work.setAutoRemove(false);
                return true;
            }
        }
    }
    if (error)
        *error = message;
    return false;
}

} // namespace FileReplace
