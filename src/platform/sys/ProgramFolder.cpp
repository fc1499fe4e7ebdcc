#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

QString path()
{
    const QString overridden = qEnvironmentVariable("VELLUMOR_PROGRAM_DIR");
    return overridden.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(overridden);
}

QString file(const QString &name)
{
    return QDir(path()).filePath(name);
}

QString userFile(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString target = QDir(folder).filePath(name);
    if (!QFile::exists(target)) {
        const QString fallback = file(name);
        if (QFile::exists(fallback)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (QFile::copy(fallback, target))
                QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
    }
    return target;
}

void setUpApplication()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("vellumor"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

} // namespace ProgramFolder
