#include "editor/ImageImport.h"

#include "platform/fs/WorkFileLock.h"
#include "store/ImagePath.h"

#include <QFile>
#include <QFileInfo>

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
    // Held while it is written: the work file of a run that ended early goes with the next open.
    const WorkFileLock work = WorkFileLock::make(folder + ImagePath::importWorkTemplate());
    QFile copy(work.path());
    const bool copied = work.held() && from.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)
        && copyContent(from, copy);
    if (copied)
        copy.setPermissions(from.permissions());
    copy.close();
    // rename never replaces an existing file: a name taken meanwhile stays.
    if (copied && copy.rename(target))
        return Result::Copied;
    if (work.held())
        QFile::remove(work.path());
    return Result::Failed;
}

} // namespace ImageImport
