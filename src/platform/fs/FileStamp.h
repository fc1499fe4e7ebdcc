#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// What a file is at one moment, as cheap to take as a stat(2): which file
// (device and inode), its size and its modification and change times. Any
// write, a rename over it or a change of its attributes gives another stamp.
//
// File times advance by the clock's coarse tick, so two writes within one
// tick leave the same times, and a file may carry a time the clock has not
// reached yet (copied from another computer, a clock set back). Times that
// do not lie in an earlier tick than the stamp cannot vouch for the file:
// such a stamp also keeps a copy of the file's bytes, and matches only a
// file whose bytes are still the same.
class FileStamp
{
public:
    // The clock the file system stamps files with, in nanoseconds.
    using Clock = qint64 (*)();
    // Replaces the clock (tests: a tick that holds still); null puts the
    // system's coarse clock back.
    static void setClock(Clock clock);

    // The stamp of the file now; an invalid stamp when it is missing.
    static FileStamp of(const QString &path);
    // The same for a reader that wants the file's bytes too: read once, into
    // bytes (null when the file is missing).
    static FileStamp read(const QString &path, QByteArray &bytes);
    // Which file it is and its times, without the bytes: to tell afterwards
    // whether a file is still that one (sameFile), never to match.
    static FileStamp timesOf(const QString &path);
    // The stamp of the file at path, just written with these bytes and put
    // in place by renaming the file stamped as written over it (its times
    // taken before the rename). Invalid when path is no longer that file:
    // another writer came in between.
    static FileStamp of(const QString &path, const FileStamp &written, const QByteArray &bytes);
    // Which file stands at path now (device and inode) as text; "" when
    // none. A file put in its place by a rename is another file.
    static QString identity(const QString &path);

    bool isValid() const { return m_valid; }
    // True when the file at path is still the one this stamp saw, unchanged.
    bool matches(const QString &path) const;
    // The same, for a caller that has just read the file's bytes: they are
    // compared with the copy instead of reading the file again.
    bool matches(const QString &path, QByteArrayView bytes) const;
    // matches(path); once the file's times lie in an earlier tick than now
    // they vouch for it from then on, so the stamp drops its copy and later
    // checks read no bytes.
    bool confirm(const QString &path);

private:
    bool sameFile(const FileStamp &other) const;

    bool m_valid = false;
    bool m_settled = false; // the last change lies in an earlier tick than the stamp
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modified = 0; // nanoseconds
    qint64 m_changed = 0;  // nanoseconds
    QByteArray m_content;  // the bytes, when not settled
};
