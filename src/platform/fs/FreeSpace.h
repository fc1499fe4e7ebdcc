#pragma once

#include <QString>
#include <QtGlobal>

struct statvfs;

// Free space of the file system that holds a path, as cheap to ask as a
// statvfs(2): commands ask it before every write.
struct FreeSpace
{
    bool valid = false;        // false when the path's file system cannot be queried
    qint64 bytesAvailable = 0; // to this user

    // path may be a file or folder; a missing one is looked up by its
    // nearest existing parent folder.
    static FreeSpace of(const QString &path);
    // The mount point of that file system, which stands where a drive
    // letter would; empty when it cannot be queried.
    static QString mountPoint(const QString &path);

    // How the figures of a file system are asked, statvfs(2) unless a test
    // puts in its own; nullptr brings back statvfs.
    using Query = int (*)(const char *path, struct statvfs *figures);
    static void setQuery(Query query);
};
