/*
 * While alive as the replace-step hook, it points the descriptor of matching work files at
 * /dev/full, so their writes fail as on a full disk.
 */
#include "common/FullDisk.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

FullDisk::FullDisk(const QString &targetName)
    : m_workPrefix(targetName.isEmpty() ? QString() : QLatin1Char('.') + targetName + QLatin1Char('.'))
{
    setReplaceSteps(this);
}

FullDisk::~FullDisk()
{
    setReplaceSteps(nullptr);
}

bool FullDisk::write(QFile &file, QByteArrayView bytes)
{
    // With no target name the prefix is empty and every file matches; for "book.xml" only names
    // starting ".book.xml." do.
    if (!QFileInfo(file.fileName()).fileName().startsWith(m_workPrefix))
        return ReplaceSteps::write(file, bytes);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        ::dup2(full, file.handle());
        ::close(full);
    }
    return ReplaceSteps::write(file, bytes);
}
