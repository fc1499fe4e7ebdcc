#include "platform/fs/FileMessage.h"

#include <QFileDevice>

namespace FileMessage {

QString cannotRead(const QFileDevice &file)
{
    return QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString());
}

} // namespace FileMessage
