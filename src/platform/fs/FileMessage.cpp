/*
 * Builds the messages that name a file that cannot be read or used, each with the system's reason.
 */
#include "platform/fs/FileMessage.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace FileMessage {

QString cannotRead(const QFileDevice &file)
{
    return QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString());
}

QString cannotUse(const QString &file, const QString &reason)
{
    return QStringLiteral("The file %1 cannot be used: %2. Move it aside (out of the project's folder) and open the "
                          "project again.")
        .arg(file, reason);
}

QString systemReason()
{
    // Reads errno as it stands, so it must be called before another call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace FileMessage
