#include "platform/fs/FileMessage.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace FileMessage {

QString cannotRead(const QFileDevice &file)
{
    return QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString());
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace FileMessage
