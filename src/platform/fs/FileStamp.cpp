#include "platform/fs/FileStamp.h"

#include "platform/fs/FileReads.h"

#include <QFile>
#include <sys/stat.h>
#include <time.h>

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

qint64 coarseNow()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanoseconds(now);
}

FileStamp::Clock &currentClock()
{
    static FileStamp::Clock current = coarseNow;
    return current;
}

// The file's bytes; a null array when it cannot be read.
QByteArray contentOf(const QString &path)
{
    noteFileRead(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void FileStamp::setClock(Clock clock)
{
    currentClock() = clock ? clock : coarseNow;
}

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp = timesOf(path);
    // Read after the times: a change while reading gives the file other times.
    if (stamp.m_valid && !stamp.m_settled)
        stamp.m_content = contentOf(path);
    return stamp;
}

FileStamp FileStamp::read(const QString &path, QByteArray &bytes)
{
    FileStamp stamp = timesOf(path);
    // Read after the times: a change while reading gives the file other times.
    bytes = stamp.m_valid ? contentOf(path) : QByteArray();
    if (stamp.m_valid && !stamp.m_settled)
        stamp.m_content = bytes;
    return stamp;
}

FileStamp FileStamp::of(const QString &path, const FileStamp &written, const QByteArray &bytes)
{
    FileStamp stamp = timesOf(path);
    // A rename keeps the file, its size and its modification time.
    stamp.m_valid = stamp.m_valid && written.m_valid && stamp.m_device == written.m_device
        && stamp.m_inode == written.m_inode && stamp.m_size == written.m_size && stamp.m_size == bytes.size()
        && stamp.m_modified == written.m_modified;
    if (!stamp.m_settled)
        stamp.m_content = bytes;
    return stamp;
}

FileStamp FileStamp::timesOf(const QString &path)
{
    FileStamp stamp;
    // Read before the file: a change after this moment gets a later time.
    const qint64 now = currentClock()();
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.m_device = info.st_dev;
    stamp.m_inode = info.st_ino;
    stamp.m_size = info.st_size;
    stamp.m_modified = nanoseconds(info.st_mtim);
    stamp.m_changed = nanoseconds(info.st_ctim);
    stamp.m_settled = stamp.m_modified < now && stamp.m_changed < now;
    stamp.m_valid = true;
    return stamp;
}

QString FileStamp::identity(const QString &path)
{
    const FileStamp stamp = timesOf(path);
    return stamp.m_valid ? QStringLiteral("%1:%2").arg(stamp.m_device).arg(stamp.m_inode) : QString();
}

bool FileStamp::matches(const QString &path) const
{
    // The bytes are read only while the times still agree.
    return sameFile(timesOf(path)) && (m_settled || matches(path, contentOf(path)));
}

bool FileStamp::matches(const QString &path, QByteArrayView bytes) const
{
    return sameFile(timesOf(path)) && (m_settled || bytes == QByteArrayView(m_content));
}

bool FileStamp::confirm(const QString &path)
{
    // The times are taken before the bytes: a change after them gets later times.
    const FileStamp now = timesOf(path);
    if (!sameFile(now) || !(m_settled || contentOf(path) == m_content))
        return false;
    if (now.m_settled) {
        m_settled = true;
        m_content.clear();
    }
    return true;
}

bool FileStamp::sameFile(const FileStamp &other) const
{
    return m_valid && other.m_valid && m_device == other.m_device && m_inode == other.m_inode
        && m_size == other.m_size && m_modified == other.m_modified && m_changed == other.m_changed;
}
