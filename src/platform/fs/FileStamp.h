#pragma once

#include <QString>
#include <QtGlobal>

// What a file is at one moment, as cheap to take as a stat(2): which file
// (device and inode), its size and its modification and change times. Any
// write, a rename over it or a change of its attributes gives another stamp.
//
// File times advance by the clock's coarse tick, so two writes within one
// tick leave the same times. A stamp taken in the tick of the file's last
// change therefore cannot vouch for the file: it never matches, and the
// caller reads the file again.
class FileStamp
{
public:
    // The stamp of the file now; an invalid stamp when it is missing.
    static FileStamp of(const QString &path);
    // Which file stands at path now (device and inode) as text; "" when
    // none. A file put in its place by a rename is another file.
    static QString identity(const QString &path);

    bool isValid() const { return m_valid; }
    // True when the file at path is still the one this stamp saw, unchanged.
    bool matches(const QString &path) const;

private:
    bool sameFile(const FileStamp &other) const;

    bool m_valid = false;
    bool m_settled = false; // the last change lies in an earlier tick than the stamp
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modified = 0; // nanoseconds
    qint64 m_changed = 0;  // nanoseconds
};
