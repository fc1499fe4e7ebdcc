#pragma once

#include "platform/fs/LockWait.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A lock on one byte of a file that no write replaces (a project's live
// file): an open-file-description lock (fcntl F_OFD_SETLK), which belongs to
// the open file it was taken through, not to the process. So two holds in
// one process exclude each other as two processes' do, and the system drops
// a hold when its holder ends however it ends, on this computer or on
// another one sharing the folder. A shared hold may be taken by any number
// of holders at once; an exclusive one by one, while no one else holds the
// byte. The file is made when missing, and used only while it is a regular
// file (RecordFile). Its holders may keep records in it (write): it goes
// only while no one holds a byte of it and it holds no record
// (removeUnheld). A hold is always taken on the file its path names at the
// time.
class ByteLock
{
public:
    // How the file is made when missing: as a new file like model (see
    // FileReplace::makeAs), with writeBits for its write bits.
    struct Made
    {
        QString model;
        unsigned writeBits = 0;
    };

    ByteLock() = default;
    ~ByteLock();
    ByteLock(ByteLock &&other) noexcept;
    ByteLock &operator=(ByteLock &&other) noexcept;
    ByteLock(const ByteLock &) = delete;
    ByteLock &operator=(const ByteLock &) = delete;

    // A shared hold of byte of the file at path, taken at once; not held
    // while another holds the byte alone, or the file cannot be opened.
    static ByteLock shared(const QString &path, qint64 byte, const Made &made);
    // The exclusive hold of byte, waiting as the installed LockWait has it
    // while another holds the byte when wait (holders names who holds it,
    // as the user is told); not held when it did not wait or the system
    // refused the lock (see refused).
    static ByteLock exclusive(const QString &path, qint64 byte, bool wait, const Made &made,
                              const std::function<QString()> &holders);

    bool held() const { return m_file >= 0; }
    // Not held because the system refuses such locks on this file (a file
    // system without them, a file this user may not write, or make), not
    // because another holds the byte.
    bool refused() const { return m_refused; }
    // Not held because what stands at the path is no regular file: why, as
    // the user is told ("it is a symbolic link, not a regular file"); "" else.
    QString unusable() const { return m_unusable; }
    void release();

    // The held file's identity (FileStamp::identity); "" when nothing is held.
    QString identity() const;
    // Whether the held file is still the one the path names (no one removed
    // or replaced it since the hold was taken).
    bool stillNamed(const QString &path) const;
    // Reads size bytes at offset of the held file; fewer where it ends.
    QByteArray read(qint64 offset, qint64 size) const;
    // Writes bytes at offset of the held file, in place; false when the file
    // was opened for reading only.
    bool write(qint64 offset, const QByteArray &bytes) const;
    // Makes an exclusive hold a shared one, in one step: no one else takes
    // the byte alone meanwhile.
    bool share();

    // Whether an open file holds byte of the file at path, shared or not.
    static bool isHeld(const QString &path, qint64 byte);
    // Removes the file at path while no one holds a byte of it and it holds
    // nothing but zero bytes (no record); false, leaving it, while one does
    // or it cannot be locked to see.
    static bool removeUnheld(const QString &path);

private:
    // A hold taken by take on the file path names, made as made says where
    // missing; taken again on the file there now where a removal took the
    // one locked away meanwhile.
    static ByteLock holdNamed(const QString &path, const Made &made, const std::function<LockWait::Attempt(int)> &take);

    int m_file = -1;
    qint64 m_byte = 0;
    bool m_refused = false;
    QString m_unusable;
};
