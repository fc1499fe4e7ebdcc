#include "platform/fs/ReplacedFileLock.h"

#include "platform/fs/LockWait.h"

#include <QFile>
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

} // namespace

ReplacedFileLock::ReplacedFileLock(const QString &path, Missing missing)
{
    const QByteArray name = QFile::encodeName(path);
    const int create = missing == Create ? O_CREAT : 0;
    for (;;) {
        m_file = ::open(name.constData(), O_RDONLY | create | O_CLOEXEC, 0644);
        if (m_file < 0)
            return;
        if (!lockWait().take(m_file) || stillNamed(m_file, name))
            return;
        ::close(m_file);
    }
}

ReplacedFileLock::~ReplacedFileLock()
{
    if (m_file >= 0)
        ::close(m_file);
}
