#include "platform/fs/ReplacedFileLock.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/LockWait.h"
#include "platform/fs/RecordFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the open file is still the one the path names: a holder before
// this one may have replaced or removed it meanwhile.
bool stillNamed(int file, const QByteArray &path)
{
    struct stat held;
    struct stat named;
    return ::fstat(file, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}

// Opens path for reading, made first as a new file like model where it is
// missing; where no link can be made, made plainly: it is locked all the
// same. Never through a link in its place, which might lead out of the
// folder, and never a pipe or anything else but a regular file.
int openMade(const QString &path, const QString &model, unsigned writeBits)
{
    for (;;) {
        const int file = RecordFile::open(path, O_RDONLY);
        if (file >= 0 || errno != ENOENT)
            return file;
        if (FileReplace::makeAs(path, model, writeBits))
            continue;
        const int made = RecordFile::open(path, O_RDONLY | O_CREAT | O_EXCL);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
}

} // namespace

ReplacedFileLock::ReplacedFileLock(const QString &path, Missing missing, const QString &model, unsigned writeBits)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        // A file of the project as it is named, followed where the user linked it, but never waited on.
        m_file = missing == Create ? openMade(path, model, writeBits) : ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_file < 0)
            return;
        bool taken = false;
        try {
            taken = lockWait().take(m_file, path);
        } catch (...) {
            // A cancelled wait: nothing is held, and the caller does nothing.
            ::close(m_file);
            throw;
        }
        if (!taken || stillNamed(m_file, name))
            return;
        ::close(m_file);
    }
}

ReplacedFileLock::~ReplacedFileLock()
{
    if (m_file >= 0)
        ::close(m_file);
}
