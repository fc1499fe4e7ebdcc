#include "platform/fs/OwnWrites.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <sys/stat.h>

namespace {

// A file replaced many times over is followed only so far: further on, a
// change counts as another program's, which costs the follower one read.
constexpr int MostSteps = 64;
// Once this many steps are kept, the oldest are forgotten with the rest.
constexpr qsizetype MostKept = 4096;

QMutex &guard()
{
    static QMutex mutex;
    return mutex;
}

// By the identity of the file replaced, the one that replaced it.
QHash<QString, QString> &steps()
{
    static QHash<QString, QString> kept;
    return kept;
}

// How many ForOthers this thread is inside.
thread_local int forOthers = 0;

} // namespace

namespace OwnWrites {

QString version(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

void replaced(const QString &before, const QString &after)
{
    if (before.isEmpty() || after.isEmpty() || before == after || forOthers > 0)
        return;
    const QMutexLocker lock(&guard());
    if (steps().size() >= MostKept)
        steps().clear();
    steps().insert(before, after);
}

bool only(const QString &seen, const QString &now)
{
    const QMutexLocker lock(&guard());
    QString at = seen;
    for (int step = 0; step < MostSteps; ++step) {
        const auto next = steps().constFind(at);
        if (next == steps().constEnd())
            return false;
        at = *next;
        if (at == now)
            return true;
    }
    return false;
}

ForOthers::ForOthers()
{
    ++forOthers;
}

ForOthers::~ForOthers()
{
    --forOthers;
}

} // namespace OwnWrites
