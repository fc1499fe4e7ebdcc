#include "platform/fs/ByteLock.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/LockWait.h"
#include "platform/fs/RecordFile.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Opens the file at path for writing where this user may, else for
// reading; made first as made says where it is missing. -1, with why in
// unusable where what stands there is no regular file.
int openMade(const QString &path, const ByteLock::Made &made, QString *unusable)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        int file = RecordFile::open(path, O_RDWR, unusable);
        if (file < 0 && errno == EACCES)
            file = RecordFile::open(path, O_RDONLY, unusable);
        if (file >= 0 || errno != ENOENT)
            return file;
        // A link never takes the place of a file another made meanwhile.
        if (!FileReplace::makeAs(path, made.model, made.writeBits) && !QFile::exists(path))
            return -1;
    }
    return -1;
}

QString identityOf(const struct stat &info)
{
    return QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino);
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

// Whether the open file holds nothing but zero bytes.
bool blank(int file)
{
    char chunk[4096];
    for (qint64 at = 0;; at += sizeof chunk) {
        const ssize_t got = ::pread(file, chunk, sizeof chunk, at);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t i = 0; i < got; ++i)
            if (chunk[i] != 0)
                return false;
    }
}

} // namespace

ByteLock::~ByteLock()
{
    release();
}

ByteLock::ByteLock(ByteLock &&other) noexcept
    : m_file(std::exchange(other.m_file, -1))
    , m_byte(other.m_byte)
    , m_refused(other.m_refused)
    , m_unusable(std::move(other.m_unusable))
{
}

ByteLock &ByteLock::operator=(ByteLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_file = std::exchange(other.m_file, -1);
        m_byte = other.m_byte;
        m_refused = other.m_refused;
        m_unusable = std::move(other.m_unusable);
    }
    return *this;
}

void ByteLock::release()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

QString ByteLock::identity() const
{
    struct stat info;
    return m_file >= 0 && ::fstat(m_file, &info) == 0 ? identityOf(info) : QString();
}

bool ByteLock::stillNamed(const QString &path) const
{
    return m_file >= 0 && ::stillNamed(m_file, path);
}

QByteArray ByteLock::read(qint64 offset, qint64 size) const
{
    QByteArray bytes(size, '\0');
    const ssize_t got = m_file >= 0 ? ::pread(m_file, bytes.data(), size_t(size), offset) : -1;
    return bytes.left(got < 0 ? 0 : got);
}

bool ByteLock::write(qint64 offset, const QByteArray &bytes) const
{
    return m_file >= 0 && ::pwrite(m_file, bytes.constData(), size_t(bytes.size()), offset) == bytes.size();
}

bool ByteLock::share()
{
    struct flock lock = range(F_RDLCK, m_byte, 1);
    return m_file >= 0 && ::fcntl(m_file, F_OFD_SETLK, &lock) == 0;
}

ByteLock ByteLock::shared(const QString &path, qint64 byte, const Made &made)
{
    ByteLock hold = holdNamed(path, made, [byte](int file) {
        struct flock lock = range(F_RDLCK, byte, 1);
        if (::fcntl(file, F_OFD_SETLK, &lock) == 0)
            return LockWait::Attempt::Taken;
        return errno == EAGAIN || errno == EACCES ? LockWait::Attempt::HeldElsewhere : LockWait::Attempt::Refused;
    });
    hold.m_byte = byte;
    return hold;
}

ByteLock ByteLock::exclusive(const QString &path, qint64 byte, bool wait, const Made &made,
                             const std::function<QString()> &holders)
{
    ByteLock hold = holdNamed(path, made, [&](int file) {
        const LockWait::Attempt attempt = LockWait::attempt(file, byte);
        if (!wait || attempt != LockWait::Attempt::HeldElsewhere)
            return attempt;
        return lockWait().take(file, byte, path, holders) ? LockWait::Attempt::Taken : LockWait::Attempt::Refused;
    });
    hold.m_byte = byte;
    return hold;
}

ByteLock ByteLock::holdNamed(const QString &path, const Made &made, const std::function<LockWait::Attempt(int)> &take)
{
    ByteLock hold;
    for (;;) {
        int file = openMade(path, made, &hold.m_unusable);
        // Closed also where the user cancels the wait (WaitCancelled).
        const auto closed = qScopeGuard([&file] {
            if (file >= 0)
                ::close(file);
        });
        const LockWait::Attempt attempt = file < 0 ? LockWait::Attempt::Refused : take(file);
        if (attempt == LockWait::Attempt::Taken && ::stillNamed(file, path)) {
            hold.m_file = std::exchange(file, -1);
            return hold;
        }
        if (attempt != LockWait::Attempt::Taken) {
            hold.m_refused = attempt == LockWait::Attempt::Refused && hold.m_unusable.isEmpty();
            return hold;
        }
    }
}

bool ByteLock::isHeld(const QString &path, qint64 byte)
{
    for (;;) {
        const int file = RecordFile::open(path, O_RDONLY);
        if (file < 0)
            return false;
        const bool held = heldIn(file, byte);
        const bool named = ::stillNamed(file, path);
        ::close(file);
        if (named)
            return held;
    }
}

bool ByteLock::removeUnheld(const QString &path)
{
    const int file = RecordFile::open(path, O_RDWR);
    if (file < 0)
        return false;
    struct flock all = range(F_WRLCK, 0, 0);
    // Held meanwhile, so no one takes a hold of it before it is gone; one
    // who opened it before finds it gone once it holds a byte, and makes it anew.
    const bool removed = ::fcntl(file, F_OFD_SETLK, &all) == 0 && ::stillNamed(file, path) && blank(file)
        && ::unlink(QFile::encodeName(path).constData()) == 0;
    ::close(file);
    return removed;
}
