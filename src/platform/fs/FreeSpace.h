#pragma once

#include <QString>
#include <QtGlobal>

// Free space of the file system that holds a path. Its mount point stands
// where a drive letter would.
struct FreeSpace
{
    bool valid = false;      // false when the path's file system cannot be queried
    qint64 bytesAvailable = 0; // to this user
    QString mountPoint;

    // path may be a file or folder; a missing one is looked up by its
    // nearest existing parent folder.
    static FreeSpace of(const QString &path);
};
