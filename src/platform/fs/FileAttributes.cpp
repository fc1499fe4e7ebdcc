/*
 * Reads and changes a file's permission bits directly with stat and chmod: modeOf fetches the
 * permission part of the mode, changeMode adds bits to it and then removes bits in one chmod, and
 * the public functions build their read-only, normal, write-bit and owner answers on these two.
 */
#include "platform/fs/FileAttributes.h"

#include <QFile>
#include <pwd.h>
#include <sys/stat.h>
#include <vector>

// Plain stat and chmod: Qt's "writable by the user" asks access(), which
// says yes to root whatever the bits are.
namespace {

const mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool modeOf(const QString &path, mode_t *mode)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *mode = info.st_mode & 07777;
    return true;
}

bool changeMode(const QString &path, mode_t add, mode_t remove)
{
    mode_t mode;
    // Add is applied before remove, so a bit in both ends up removed; e.g. 0644 with remove 0222
    // becomes 0444.
    return modeOf(path, &mode) && ::chmod(QFile::encodeName(path).constData(), (mode | add) & ~remove) == 0;
}

} // namespace

namespace FileAttributes {

bool isReadOnly(const QString &path)
{
    mode_t mode;
    return modeOf(path, &mode) && !(mode & kWriteBits);
}

bool setReadOnly(const QString &path)
{
    return changeMode(path, 0, kWriteBits);
}

bool setNormal(const QString &path, unsigned writeBits)
{
    // Bits outside 0222 are dropped: a writeBits of 0755 adds only 0200.
    return changeMode(path, mode_t(writeBits) & kWriteBits, 0);
}

unsigned writeBits(const QString &path)
{
    mode_t mode;
    return modeOf(path, &mode) ? unsigned(mode & kWriteBits) : 0;
}

QString owner(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    struct passwd entry;
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    // No password entry, or a failed lookup, gives the uid as digits, e.g. "1001".
    return QString::number(info.st_uid);
}

} // namespace FileAttributes
