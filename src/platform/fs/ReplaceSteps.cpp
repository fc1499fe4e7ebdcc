#include "platform/fs/ReplaceSteps.h"

#include "platform/fs/OwnWrites.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

ReplaceSteps *installed = nullptr;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new name is durable once its folder is synced too. The name is in
// place already: a folder that cannot be synced fails no step.
void syncFolderOf(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

} // namespace

// A write cut short (a full disk) sets no reason of its own: the rest is
// written once more, which goes through or fails with the system's reason.
bool ReplaceSteps::write(QFile &file, QByteArrayView bytes)
{
    const qint64 written = file.write(bytes.data(), bytes.size());
    if (written < 0)
        return false;
    return written == bytes.size()
        || file.write(bytes.data() + written, bytes.size() - written) == bytes.size() - written;
}

bool ReplaceSteps::sync(QFile &file, QString *error)
{
    // The same for the rest of the buffer.
    if (!file.flush() && !file.flush()) {
        *error = file.errorString();
        return false;
    }
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
    return true;
}

bool ReplaceSteps::rename(const QString &from, const QString &to, QString *error)
{
    // Taken while the writer holds the target's lock: no one else replaces it meanwhile.
    const QString before = OwnWrites::version(to);
    const QString after = OwnWrites::version(from);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = systemError();
        return false;
    }
    OwnWrites::replaced(before, after);
    syncFolderOf(to);
    return true;
}

bool ReplaceSteps::keep(const QString &from, const QString &to, QString *error)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        syncFolderOf(to);
        return true;
    }
    if (errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP && errno != EMLINK) {
        *error = systemError();
        return false;
    }
    return rename(from, to, error);
}

ReplaceSteps &replaceSteps()
{
    static ReplaceSteps plain;
    return installed ? *installed : plain;
}

void setReplaceSteps(ReplaceSteps *steps)
{
    installed = steps;
}
