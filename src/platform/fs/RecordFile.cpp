/*
 * Opens record files with O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC, and keeps only descriptors that
 * fstat shows to be regular files. read builds a bounded read loop on that open, and notRegular
 * turns a stat mode into the phrase the user is shown.
 */
#include "platform/fs/RecordFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecordFile {

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

} // namespace

bool isRegular(int file)
{
    struct stat info;
    return ::fstat(file, &info) == 0 && S_ISREG(info.st_mode);
}

QString notRegular(const QString &path, int file)
{
    struct stat info;
    // With a descriptor, the opened object is described; without one, lstat describes the name
    // itself, so a link is reported as a link rather than as its target.
    const bool known = file >= 0 ? ::fstat(file, &info) == 0 : ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    return QStringLiteral("it is %1, not a regular file").arg(known ? kindOf(info.st_mode) : QStringLiteral("no file"));
}

int open(const QString &path, int access, QString *irregular)
{
    if (irregular)
        irregular->clear();
    const int file = ::open(QFile::encodeName(path).constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (file < 0) {
        // Refused for a link in its place, or a folder.
        if ((errno == ELOOP || errno == EISDIR) && irregular)
            *irregular = notRegular(path);
        return -1;
    }
    if (isRegular(file))
        return file;
    if (irregular)
        *irregular = notRegular(path, file);
    ::close(file);
    // Sets errno so that a caller such as read sees a reason other than ENOENT for a file that
    // exists but is not regular.
    errno = EINVAL;
    return -1;
}

Content read(const QString &path, qint64 maxBytes)
{
    Content content;
    const int file = open(path, O_RDONLY, &content.refusal);
    if (file < 0) {
        content.missing = errno == ENOENT;
        // A refusal already filled by open means the name is no regular file, so the file is
        // unusable, not merely unreadable.
        content.unusable = !content.refusal.isEmpty();
        if (content.refusal.isEmpty() && !content.missing)
            content.refusal = QString::fromLocal8Bit(std::strerror(errno));
        return content;
    }
    // Read until the end, or one byte past the bound, which tells a file that holds more.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= maxBytes) {
        // Each read asks for at most the bytes left up to maxBytes + 1. For example, with maxBytes
        // 100 and 90 bytes read so far, it asks for 11, so one extra byte is enough to prove the
        // file too large.
        const ssize_t got = ::read(file, chunk, size_t(std::min<qint64>(sizeof chunk, maxBytes + 1 - bytes.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            content.refusal = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(file);
    if (content.refusal.isEmpty() && bytes.size() > maxBytes) {
        content.refusal = QStringLiteral("it holds more than %1 bytes, far more than the programs ever write there").arg(maxBytes);
        content.unusable = true;
        content.tooLarge = true;
    }
    if (content.refusal.isEmpty())
        content.bytes = bytes;
    return content;
}

} // namespace RecordFile
