#include "platform/fs/WorkFileLock.h"

#include "platform/fs/LockWait.h"
#include "platform/fs/RunMark.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Never through a link, and never waiting for a writer of a pipe in its place.
int openNamed(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Whether the open file is still the one the path names: a sweep may have
// removed it before the hold was taken.
bool stillNamed(int file, const QString &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(file, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

WorkFileLock::WorkFileLock(const QString &path)
    : m_path(path)
    , m_file(openNamed(path))
{
    if (m_file < 0)
        return;
    // Only a sweep holds a new work file, for no longer than its removal. On
    // a file system without locks nothing is held, and no sweep removes it.
    ::flock(m_file, LOCK_EX);
    if (!stillNamed(m_file, path))
        release();
}

WorkFileLock::~WorkFileLock()
{
    release();
}

WorkFileLock::WorkFileLock(WorkFileLock &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_file(std::exchange(other.m_file, -1))
{
}

WorkFileLock &WorkFileLock::operator=(WorkFileLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_file = std::exchange(other.m_file, -1);
    }
    return *this;
}

WorkFileLock WorkFileLock::make(const QString &nameTemplate, QString *reason)
{
    // A sweep takes a name only in the moment before its hold: the next one
    // stays. A name taken already is passed over.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const QString path = RunMark::fill(nameTemplate);
        const int made = ::open(QFile::encodeName(path).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made < 0 && errno == EEXIST)
            continue;
        if (made < 0) {
            if (reason)
                *reason = QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        ::close(made);
        WorkFileLock hold(path);
        if (hold.held())
            return hold;
    }
    if (reason)
        *reason = QStringLiteral("Its work file was removed as soon as it was made.");
    return {};
}

void WorkFileLock::release()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

bool WorkFileLock::removeLeftover(const QString &path, const std::function<bool(const QString &)> &remove)
{
    const int file = openNamed(path);
    if (file < 0)
        return false;
    const bool left = LockWait::attempt(file) == LockWait::Attempt::Taken && stillNamed(file, path) && remove(path);
    ::close(file);
    return left;
}
