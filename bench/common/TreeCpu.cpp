#include "common/TreeCpu.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace TreeCpu {
namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Nanoseconds of CPU of the process's threads, adding its children's.
qint64 nanoseconds(const QString &pid)
{
    qint64 spent = 0;
    const QString tasks = QStringLiteral("/proc/%1/task/").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // schedstat: time on the CPU in nanoseconds, first of its fields.
        spent += contentOf(tasks + task + QStringLiteral("/schedstat")).split(' ').value(0).toLongLong();
        for (const QByteArray &child : contentOf(tasks + task + QStringLiteral("/children")).split(' '))
            if (!child.trimmed().isEmpty())
                spent += nanoseconds(QString::fromLatin1(child.trimmed()));
    }
    return spent;
}

} // namespace

double of(qint64 pid)
{
    return nanoseconds(QString::number(pid)) / 1e6;
}

double now()
{
    return of(getpid());
}

} // namespace TreeCpu
