/*
 * Guards writes into an extraction folder by walking each entry's path one step at a time through
 * open folder descriptors rather than through path strings. The constructor opens the destination.
 * m_folders caches one descriptor per relative folder path, with the destination itself under the
 * empty key; it is shared by check, folder and removeFolders and closed in the destructor. check
 * tells what lies at an entry's target without following links, folder creates missing folders and
 * records the ones it made, and removeFolders removes them again in reverse.
 */
#include "platform/zip/ZipDestination.h"

#include "platform/zip/ZipEntryPlan.h"
#include "platform/zip/ZipError.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &step)
{
    return QFile::encodeName(step);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

ZipDestination::ZipDestination(const QString &folder)
    : m_path(QDir::cleanPath(QDir(folder).absolutePath()))
{
    // O_DIRECTORY makes the open fail when the destination is not a folder.
    m_handle = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_handle < 0)
        throw ZipError(QStringLiteral("The folder \"%1\" cannot be opened: %2!").arg(m_path, systemError()));
    m_folders.insert(QString(), m_handle);
}

ZipDestination::~ZipDestination()
{
    for (const int handle : std::as_const(m_folders))
        ::close(handle);
}

QString ZipDestination::pathOf(const QStringList &steps) const
{
    // For m_path "/d" and steps ["a", "b"] this gives "/d/a/b".
    return m_path + QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

ZipDestination::Kind ZipDestination::kindAt(int parent, const QString &step) const
{
    struct stat info;
    // AT_SYMLINK_NOFOLLOW reports a link as Link instead of as what it points to.
    if (::fstatat(parent, encoded(step).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // Only a missing name is not an error; any other failure, such as a denied permission,
        // throws.
        if (errno == ENOENT)
            return Kind::Missing;
        throw ZipError(QStringLiteral("The folder \"%1\" cannot be read: %2!").arg(m_path, systemError()));
    }
    switch (info.st_mode & S_IFMT) {
    case S_IFREG:
        return Kind::File;
    case S_IFDIR:
        return Kind::Folder;
    case S_IFLNK:
        return Kind::Link;
    default:
        return Kind::Other;
    }
}

int ZipDestination::openFolder(int parent, const QString &step) const
{
    // O_NOFOLLOW makes the open fail on a link, even one put in place after kindAt looked.
    return ::openat(parent, encoded(step).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

ZipDestination::Kind ZipDestination::check(const ZipPlannedEntry &entry, ZipArchive::Overwrite overwrite)
{
    // The path in the message covers the steps up to and including step upTo.
    const auto refuse = [&](const QString &why, qsizetype upTo) {
        return ZipError(why.arg(entry.name, pathOf(entry.steps.mid(0, upTo + 1))), entry.name);
    };
    int parent = m_handle;
    QString path;
    for (qsizetype i = 0; i < entry.steps.size(); ++i) {
        const QString &step = entry.steps.at(i);
        const bool fileTarget = i + 1 == entry.steps.size() && !entry.folder;
        const Kind kind = kindAt(parent, step);
        // Nothing further down can exist below a missing step, so there is nothing more to check.
        if (kind == Kind::Missing)
            return Kind::Missing;
        if (kind == Kind::Link)
            throw refuse(QStringLiteral("The archive entry \"%1\" would be written through the link \"%2\"!"), i);
        // For the last step of a file entry, the cases are tested in this order: an existing file
        // is refused or accepted by the overwrite mode, and a folder or anything else is always
        // refused.
        if (fileTarget && kind == Kind::File && overwrite == ZipArchive::Overwrite::Refuse)
            throw refuse(QStringLiteral("The archive entry \"%1\" would overwrite \"%2\"!"), i);
        if (fileTarget && kind == Kind::File)
            return Kind::File;
        if (fileTarget && kind == Kind::Folder)
            throw refuse(QStringLiteral("The archive entry \"%1\" would replace the folder \"%2\"!"), i);
        if (fileTarget)
            throw refuse(QStringLiteral("The archive entry \"%1\" would replace \"%2\", which is not a file!"), i);
        // Every step before the target must be a real folder.
        if (kind != Kind::Folder)
            throw refuse(QStringLiteral("The archive entry \"%1\" needs \"%2\" as a folder!"), i);
        path += (i ? QStringLiteral("/") : QString()) + step;
        // Descriptors are cached, so later entries that share a prefix reuse them, and each step
        // is looked up inside the folder actually opened.
        if (!m_folders.contains(path)) {
            const int handle = openFolder(parent, step);
            if (handle < 0)
                throw refuse(QStringLiteral("The archive entry \"%1\" cannot be written into \"%2\"!"), i);
            m_folders.insert(path, handle);
        }
        parent = m_folders.value(path);
    }
    // Answered when every step exists as a folder, or when steps is empty.
    return Kind::Folder;
}

int ZipDestination::folder(const QStringList &steps, QList<QStringList> *made)
{
    int parent = m_handle;
    QString path;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        path += (i ? QStringLiteral("/") : QString()) + steps.at(i);
        // A cached prefix was checked or made earlier and is not created again.
        if (const auto found = m_folders.constFind(path); found != m_folders.cend()) {
            parent = *found;
            continue;
        }
        const QByteArray step = encoded(steps.at(i));
        // made records only folders this call created, so they can be removed later. EEXIST is
        // accepted, and the openFolder that follows still rejects a link found there.
        if (::mkdirat(parent, step.constData(), 0755) == 0)
            made->append(steps.mid(0, i + 1));
        else if (errno != EEXIST)
            throw ZipError(QStringLiteral("The folder \"%1\" cannot be made: %2!").arg(pathOf(steps.mid(0, i + 1)), systemError()));
        const int handle = openFolder(parent, steps.at(i));
        if (handle < 0)
            throw ZipError(QStringLiteral("The folder \"%1\" cannot be opened: %2!").arg(pathOf(steps.mid(0, i + 1)), systemError()));
        m_folders.insert(path, handle);
        parent = handle;
    }
    return parent;
}

void ZipDestination::removeFolders(const QList<QStringList> &made)
{
    // made lists each parent before its children, so walking it in reverse removes children first.
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        const QStringList &steps = *it;
        const QString path = steps.join(QLatin1Char('/'));
        // The descriptor is closed and dropped first, so the cache never holds a handle to a
        // removed folder.
        if (const auto found = m_folders.find(path); found != m_folders.end()) {
            ::close(*found);
            m_folders.erase(found);
        }
        // The root's key is the empty string, which is what a one-step list's parent joins to.
        // When the parent is not cached the folder stays, and a folder that is not empty is left
        // in place by unlinkat.
        const int parent = m_folders.value(steps.mid(0, steps.size() - 1).join(QLatin1Char('/')), -1);
        if (parent >= 0)
            ::unlinkat(parent, encoded(steps.last()).constData(), AT_REMOVEDIR);
    }
}
