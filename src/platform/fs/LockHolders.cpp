/*
 * Answers who holds or waits for a flock on a file by reading the kernel's lock table in
 * /proc/locks. locksOf stats the path for its inode and collects each table line that matches it.
 * holding turns those lines into distinct processes named from /proc/<pid>/comm, and waitedFor
 * only asks whether any waiting line matched. A path that cannot be stat'ed, or a table that
 * cannot be opened, gives an empty answer.
 */
#include "platform/fs/LockHolders.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sys/stat.h>

namespace LockHolders {

namespace {

// "2: FLOCK  ADVISORY  WRITE 4711 00:2d:123456 0 EOF": held by process 4711;
// "2: -> FLOCK ..." waits for it. The inode alone names the file: devices
// are listed in a form of their own.
QList<QRegularExpressionMatch> locksOf(const QString &path, bool waiting)
{
    struct stat file;
    QList<QRegularExpressionMatch> found;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return found;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return found;
    // The first %1 is either empty or the arrow that marks a waiting entry, so holders and waiters
    // never match the same pattern. Capture 1 is the pid, and MultilineOption lets ^ anchor at
    // each line.
    const QRegularExpression lock(QStringLiteral("^\\d+:\\s+%1FLOCK\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+[0-9a-f]+:[0-9a-f]+:%2\\s")
                                      .arg(waiting ? QStringLiteral("->\\s+") : QString())
                                      .arg(quint64(file.st_ino)),
                                  QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator matches = lock.globalMatch(QString::fromLatin1(locks.readAll()));
    while (matches.hasNext())
        found << matches.next();
    return found;
}

QString programOf(qint64 pid)
{
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    return name.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(name.readAll()).trimmed() : QString();
}

} // namespace

QList<Process> holding(const QString &path)
{
    QList<Process> processes;
    for (const QRegularExpressionMatch &lock : locksOf(path, false)) {
        const qint64 pid = lock.captured(1).toLongLong();
        // One process can own several entries, so each pid is listed once, in the order first
        // seen.
        if (std::none_of(processes.cbegin(), processes.cend(), [pid](const Process &known) { return known.pid == pid; }))
            processes << Process{pid, programOf(pid)};
    }
    return processes;
}

bool waitedFor(const QString &path)
{
    return !locksOf(path, true).isEmpty();
}

} // namespace LockHolders
