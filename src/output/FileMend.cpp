/*
 * Reads the whole file and runs the mend over its bytes. Only when the result differs are the new
 * bytes handed to FileReplace; unchanged bytes return true without writing.
 */
#include "output/FileMend.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"

#include <QFile>

namespace FileMend {

bool mend(const QString &path, Mend mended, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = FileMessage::cannotRead(file);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QByteArray mendedBytes = mended(bytes);
    return mendedBytes == bytes || FileReplace::replace(path, mendedBytes, error);
}

} // namespace FileMend
