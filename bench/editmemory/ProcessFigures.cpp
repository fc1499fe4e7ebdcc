/*
 * Reads the Memory figures from Linux's /proc and glibc's allocator. The process's own resident
 * set comes from its status file, and the heap figure comes from mallinfo2. The web figure is the
 * sum of the resident sets of the processes whose chain of parents leads back to this one, found
 * by reading every numbered /proc entry's parent.
 */
#include "editmemory/ProcessFigures.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <malloc.h>
#include <unistd.h>

namespace ProcessFigures {

namespace {

// A line "VmRSS:   1234 kB" of /proc/<pid>/status, in bytes; 0 when gone.
qint64 residentOf(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

qint64 parentOf(const QString &pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks and brackets.
    const QByteArray text = stat.readAll();
    // The parent is the second field after the last ')', so a ')' inside the name is skipped. For
    // "42 (a) b) S 7 ...", +2 lands on "S 7 ...", giving 7. An unreadable file gives 0.
    return text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

// Every process below this one: the web engine's zygote forks the renderers.
QList<QString> descendants()
{
    QHash<QString, qint64> parents;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        if (number)
            parents.insert(entry, parentOf(entry));
    }
    QSet<qint64> below{getpid()};
    QList<QString> found;
    // Sweeps until a pass adds nothing, since the hash may list a child before its parent; the
    // second check keeps each pid from being taken twice.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto entry = parents.cbegin(); entry != parents.cend(); ++entry) {
            if (below.contains(entry.value()) && !below.contains(entry.key().toLongLong())) {
                below.insert(entry.key().toLongLong());
                found << entry.key();
                grew = true;
            }
        }
    }
    return found;
}

} // namespace

Memory now()
{
    Memory memory;
    memory.resident = residentOf(QString::number(getpid()));
    const struct mallinfo2 heap = mallinfo2();
    // uordblks counts bytes in allocated arena chunks and hblkhd bytes in mmapped blocks.
    memory.heapInUse = qint64(heap.uordblks + heap.hblkhd);
    for (const QString &pid : descendants())
        memory.webProcesses += residentOf(pid);
    return memory;
}

} // namespace ProcessFigures
