#include "platform/fs/ByteLock.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/LockWait.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Never through a link, and never waiting for a writer of a pipe in its place.
int openNamed(const QByteArray &name, int access)
{
    return ::open(name.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Opens the file at path for writing where this user may, else for
// reading; made first as made says where it is missing.
int openMade(const QString &path, const ByteLock::Made &made)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int file = openNamed(name, O_RDWR);
        if (file < 0 && errno == EACCES)
            file = openNamed(name, O_RDONLY);
        if (file >= 0 || errno != ENOENT)
            return file;
        // A link never takes the place of a file another made meanwhile.
        if (!FileReplace::makeAs(path, made.model, made.writeBits) && !QFile::exists(path))
            return -1;
    }
    return -1;
}

// Whether the open file is still the one the path names: a removal may
// have taken it away before the hold was taken.
bool stillNamed(int file, const QString &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(file, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

struct flock range(short type, qint64 first, qint64 length)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = first;
    lock.l_len = length;
    return lock;
}

// Whether another open file holds byte.
bool heldIn(int file, qint64 byte)
{
    struct flock lock = range(F_WRLCK, byte, 1);
    return ::fcntl(file, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace

ByteLock::~ByteLock()
{
    release();
}

ByteLock::ByteLock(ByteLock &&other) noexcept
    : m_file(std::exchange(other.m_file, -1))
    , m_refused(other.m_refused)
{
}

ByteLock &ByteLock::operator=(ByteLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::exchange(other.m_file, -1);
        m_refused = other.m_refused;
    }
    return *this;
}

void ByteLock::release()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

ByteLock ByteLock::shared(const QString &path, qint64 byte, const Made &made)
{
    return holdNamed(path, made, [byte](int file) {
        struct flock lock = range(F_RDLCK, byte, 1);
        if (::fcntl(file, F_OFD_SETLK, &lock) == 0)
            return LockWait::Attempt::Taken;
        return errno == EAGAIN || errno == EACCES ? LockWait::Attempt::HeldElsewhere : LockWait::Attempt::Refused;
    });
}

ByteLock ByteLock::exclusive(const QString &path, qint64 byte, bool wait, const Made &made,
                             const std::function<QString()> &holders)
{
    return holdNamed(path, made, [&](int file) {
        const LockWait::Attempt attempt = LockWait::attempt(file, byte);
        if (!wait || attempt != LockWait::Attempt::HeldElsewhere)
            return attempt;
        return lockWait().take(file, byte, path, holders) ? LockWait::Attempt::Taken : LockWait::Attempt::Refused;
    });
}

ByteLock ByteLock::holdNamed(const QString &path, const Made &made, const std::function<LockWait::Attempt(int)> &take)
{
    ByteLock hold;
    for (;;) {
        int file = openMade(path, made);
        // Closed also where the user cancels the wait (WaitCancelled).
        const auto closed = qScopeGuard([&file] {
            if (file >= 0)
                ::close(file);
        });
        const LockWait::Attempt attempt = file < 0 ? LockWait::Attempt::Refused : take(file);
        if (attempt == LockWait::Attempt::Taken && stillNamed(file, path)) {
            hold.m_file = std::exchange(file, -1);
            return hold;
        }
        if (attempt != LockWait::Attempt::Taken) {
            hold.m_refused = attempt == LockWait::Attempt::Refused;
            return hold;
        }
    }
}

bool ByteLock::isHeld(const QString &path, qint64 byte)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        const int file = openNamed(name, O_RDONLY);
        if (file < 0)
            return false;
        const bool held = heldIn(file, byte);
        const bool named = stillNamed(file, path);
        ::close(file);
        if (named)
            return held;
    }
}

bool ByteLock::removeUnheld(const QString &path)
{
    const int file = openNamed(QFile::encodeName(path), O_RDWR);
    if (file < 0)
        return false;
    struct flock all = range(F_WRLCK, 0, 0);
    // Held meanwhile, so no one takes a hold of it before it is gone; one
    // who opened it before finds it gone once it holds a byte, and makes it anew.
    const bool removed = ::fcntl(file, F_OFD_SETLK, &all) == 0 && stillNamed(file, path)
        && ::unlink(QFile::encodeName(path).constData()) == 0;
    ::close(file);
    return removed;
}
