#include "store/ProjectLock.h"

#include "platform/fs/FileAttributes.h"
#include "platform/fs/FileReplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace ProjectLock {

namespace {

void write(const QString &projectFile, const Holder &holder)
{
    QString text = QStringLiteral("pid %1\nhost %2\n").arg(holder.pid).arg(holder.host);
    if (holder.writeBits >= 0)
        text += QStringLiteral("writebits %1\n").arg(holder.writeBits, 0, 8);
    if (!holder.archive.isEmpty())
        text += QStringLiteral("archive %1\n").arg(holder.archive);
    // A lock that cannot be written leaves the marker alone to guard the project.
    FileReplace::replace(pathFor(projectFile), text.toUtf8());
}

Holder thisProcess()
{
    Holder holder;
    holder.found = true;
    holder.pid = QCoreApplication::applicationPid();
    holder.host = QSysInfo::machineHostName();
    return holder;
}

} // namespace

QString pathFor(const QString &projectFile)
{
    const QFileInfo file(projectFile);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

Holder holderOf(const QString &projectFile)
{
    Holder holder;
    QFile file(pathFor(projectFile));
    if (!file.open(QIODevice::ReadOnly))
        return holder;
    for (const QString &line : QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1);
        bool number = false;
        if (key == QLatin1String("pid"))
            holder.pid = value.toLongLong(&number);
        else if (key == QLatin1String("host"))
            holder.host = value;
        else if (key == QLatin1String("writebits"))
            holder.writeBits = value.toInt(&number, 8) & 0222;
        else if (key == QLatin1String("archive"))
            holder.archive = value;
    }
    holder.found = holder.pid > 0 && !holder.host.isEmpty();
    return holder;
}

bool isGone(const Holder &holder)
{
    return holder.found && holder.host == QSysInfo::machineHostName() && !isThisProcess(holder)
        && ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH;
}

bool isThisProcess(const Holder &holder)
{
    return holder.found && holder.host == QSysInfo::machineHostName()
        && holder.pid == QCoreApplication::applicationPid();
}

void take(const QString &projectFile)
{
    const Holder before = holderOf(projectFile);
    Holder holder = thisProcess();
    // A file marked already keeps the bits its first marker recorded.
    holder.writeBits = FileAttributes::isReadOnly(projectFile) ? before.writeBits
                                                                : int(FileAttributes::writeBits(projectFile));
    write(projectFile, holder);
    FileAttributes::setReadOnly(projectFile);
}

void release(const QString &projectFile)
{
    const Holder holder = holderOf(projectFile);
    // A file that had no write bit at all gets its owner's back, as without a record.
    FileAttributes::setNormal(projectFile, holder.writeBits > 0 ? unsigned(holder.writeBits) : 0200u);
    QFile::remove(pathFor(projectFile));
}

void noteArchive(const QString &projectFile, const QString &archive)
{
    if (projectFile.isEmpty())
        return;
    Holder holder = holderOf(projectFile);
    if (!isThisProcess(holder))
        return;
    holder.archive = archive;
    write(projectFile, holder);
}

} // namespace ProjectLock
