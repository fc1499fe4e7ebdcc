#include "common/LockWaiters.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

namespace LockWaiters {

bool waitFor(const QString &path)
{
    struct stat file;
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // "2: -> FLOCK  ADVISORY  WRITE 4711 00:2d:123456 0 EOF": a waiter on
    // inode 123456; "-> OFDLCK ADVISORY WRITE -1 ..." for a lock of bytes.
    const QRegularExpression waiter(QStringLiteral("->\\s+(FLOCK|OFDLCK)\\s+\\S+\\s+\\S+\\s+-?\\d+\\s+[0-9a-f]+:[0-9a-f]+:%1\\s")
                                        .arg(quint64(file.st_ino)));
    return waiter.match(QString::fromLatin1(locks.readAll())).hasMatch();
}

} // namespace LockWaiters
