#include "common/FullDisk.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

FullDisk::FullDisk()
{
    setReplaceSteps(this);
}

FullDisk::~FullDisk()
{
    setReplaceSteps(nullptr);
}

bool FullDisk::write(QFile &file, QByteArrayView bytes)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full >= 0) {
        ::dup2(full, file.handle());
        ::close(full);
    }
    return ReplaceSteps::write(file, bytes);
}
