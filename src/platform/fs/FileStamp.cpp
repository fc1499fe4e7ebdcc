#include "platform/fs/FileStamp.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The clock the file system stamps files with.
qint64 coarseNow()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanoseconds(now);
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    // Read before the file: a change after this moment gets a later time.
    const qint64 now = coarseNow();
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.m_valid = true;
    stamp.m_device = info.st_dev;
    stamp.m_inode = info.st_ino;
    stamp.m_size = info.st_size;
    stamp.m_modified = nanoseconds(info.st_mtim);
    stamp.m_changed = nanoseconds(info.st_ctim);
    stamp.m_settled = stamp.m_modified < now && stamp.m_changed < now;
    return stamp;
}

QString FileStamp::identity(const QString &path)
{
    const FileStamp stamp = of(path);
    return stamp.m_valid ? QStringLiteral("%1:%2").arg(stamp.m_device).arg(stamp.m_inode) : QString();
}

bool FileStamp::matches(const QString &path) const
{
    return m_settled && sameFile(of(path));
}

bool FileStamp::sameFile(const FileStamp &other) const
{
    return m_valid && other.m_valid && m_device == other.m_device && m_inode == other.m_inode
        && m_size == other.m_size && m_modified == other.m_modified && m_changed == other.m_changed;
}
