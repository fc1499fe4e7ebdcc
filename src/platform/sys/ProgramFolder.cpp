#include "platform/sys/ProgramFolder.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/TempFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <cstdlib>
#include <unistd.h>

namespace {

QString configFolder()
{
    // Qt joins a home of "/" and ".config" into "//.config".
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? folder : QDir::cleanPath(folder);
}

// Why the folder cannot take the user's files ("" when it can): it is made
// when missing, and a file is made in it and removed again, since only
// that shows what this user may do there.
QString unwritable(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("there is no home folder");
    if (!QDir().mkpath(folder))
        return FileMessage::systemReason();
    QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.vellumor-XXXXXX"));
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return FileMessage::systemReason();
    ::close(descriptor);
    ::unlink(probe.constData());
    return {};
}

// Asked once per configuration folder (the tests change the home).
QString cachedUnwritable(const QString &folder)
{
    static QHash<QString, QString> known;
    const auto found = known.constFind(folder);
    if (found != known.cend())
        return *found;
    return *known.insert(folder, unwritable(folder));
}

QString privateUserFolder()
{
    const QString temporary = TempFolders::privateFolder();
    return temporary.isEmpty() ? QString() : temporary + QStringLiteral("config");
}

// The files seeded into the private folder from the configuration folder
// are the user's own settings, read where they cannot be written.
bool seed(const QString &from, const QString &target)
{
    if (!QFileInfo(from).isFile())
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(from, target))
        return false;
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace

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

QString userFolder()
{
    const QString config = configFolder();
    if (cachedUnwritable(config).isEmpty())
        return config;
    const QString fallback = privateUserFolder();
    return fallback.isEmpty() ? config : fallback;
}

QString userFile(const QString &name)
{
    const QString folder = userFolder();
    const QString target = QDir(folder).filePath(name);
    if (!QFile::exists(target) && (folder == configFolder() || !seed(QDir(configFolder()).filePath(name), target)))
        seed(file(name), target);
    return target;
}

QString notKeptNotice()
{
    static bool told = false;
    const QString config = configFolder();
    const QString folder = userFolder();
    if (told || folder == config)
        return {};
    told = true;
    return QStringLiteral("Settings will not be kept: the folder \"%1\" cannot be written (%2). Meanwhile they are kept "
                          "in \"%3\", which the system may clear.")
        .arg(config.isEmpty() ? QStringLiteral("~/.config/vellumor") : config, cachedUnwritable(config), folder);
}

void setUpApplication()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("vellumor"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
}

} // namespace ProgramFolder
