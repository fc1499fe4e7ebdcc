#include "editor/ImageImport.h"

#include "store/ImagePath.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ImageImport {

namespace {

bool copyContent(QFile &from, QFile &to)
{
    constexpr qint64 Chunk = 1 << 16;
    for (;;) {
        const QByteArray bytes = from.read(Chunk);
        if (from.error() != QFileDevice::NoError)
            return false;
        if (bytes.isEmpty())
            return to.flush();
        if (to.write(bytes) != bytes.size())
            return false;
    }
}

} // namespace

Result copyInto(const QString &source, const QString &folder, const std::function<bool(const QString &)> &acceptable)
{
    const QFileInfo chosen(source);
    if (!chosen.isFile())
        return Result::Missing;
    const QString target = folder + chosen.fileName();
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink())
        return Result::Exists;
    if (acceptable && !acceptable(source))
        return Result::Refused;
    QFile from(source);
    QTemporaryFile copy(folder + ImagePath::importWorkTemplate());
    if (!from.open(QIODevice::ReadOnly) || !copy.open() || !copyContent(from, copy))
        return Result::Failed;
    copy.setPermissions(from.permissions());
    // rename never replaces an existing file: a name taken meanwhile stays.
    if (!copy.rename(target))
        return Result::Failed;
    // The renamed copy would still be removed with the temporary file object.
    copy.setAutoRemove(false);
    return Result::Copied;
}

} // namespace ImageImport
