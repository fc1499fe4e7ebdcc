#include "platform/fs/FileReplace.h"

#include "platform/fs/ReplaceSteps.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace FileReplace {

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

} // namespace FileReplace
