/*
 * Checks every entry of an opened archive before anything is extracted, and keeps those that pass
 * in archive order. The constructor first compares the local headers with the directory and the
 * entry count with its limit. For each entry it then builds a record through plan, adds its size
 * to a running total checked against the byte limit, and records its path through claim. plan
 * settles whether the entry is a folder, splits its name into steps and, for a file, checks that
 * its data can be read. The first entry that fails raises a ZipError naming it.
 */
#include "platform/zip/ZipEntryPlan.h"

#include "platform/zip/ZipError.h"
#include "platform/zip/ZipHandle.h"
#include "platform/zip/ZipHeaderCheck.h"

#include <sys/stat.h>

namespace {

// The attribute bit that marks a folder in archives made on other systems.
constexpr zip_uint32_t DosFolder = 0x10;

ZipError outside(const QString &name)
{
    return ZipError(QStringLiteral("The archive entry \"%1\" leads outside the destination folder!").arg(name), name);
}

// True for a first step such as "C:" or "c:x": an ASCII letter followed by a colon. So "C:/x" is
// refused as leading outside, while a non-ASCII letter before the colon does not count.
bool isDrivePrefix(const QString &step)
{
    return step.size() >= 2 && step.at(1) == QLatin1Char(':') && step.at(0).isLetter() && step.at(0).unicode() < 128;
}

} // namespace

ZipEntryPlan::ZipEntryPlan(const ZipHandle &archive, const ZipArchive::Limits &limits)
{
    // A local header that disagrees with the directory would unpack other
    // data than the listing promised.
    if (const QString mismatch = ZipHeaderCheck::firstMismatch(archive.path()); !mismatch.isEmpty())
        throw ZipError(QStringLiteral("The archive entry \"%1\" differs from its record in the archive's directory!").arg(mismatch),
                       mismatch);
    const qint64 count = archive.count();
    if (count > limits.maxEntries) {
        // Indexes start at 0, so with a limit of 1000 and 1001 entries this names index 1000, the
        // first entry past the limit.
        const QString name = archive.entry(limits.maxEntries).name;
        throw ZipError(QStringLiteral("The archive entry \"%1\" is beyond the limit of %2 entries!")
                           .arg(name)
                           .arg(limits.maxEntries),
                       name);
    }
    for (qint64 index = 0; index < count; ++index) {
        const ZipPlannedEntry entry = plan(archive, index);
        m_totalBytes += entry.size;
        // Checked after each addition, so the entry that crosses the limit is the one named. With
        // a limit of 100 and sizes 60 then 50, the total reaches 110 at the second entry. Folders
        // add 0.
        if (m_totalBytes > limits.maxBytes)
            throw ZipError(QStringLiteral("The archive entry \"%1\" goes beyond the limit of %2 bytes unpacked!")
                               .arg(entry.name)
                               .arg(limits.maxBytes),
                           entry.name);
        claim(entry);
        m_entries << entry;
    }
}

ZipPlannedEntry ZipEntryPlan::plan(const ZipHandle &archive, qint64 index) const
{
    ZipEntry entry = archive.entry(index);
    // The trailing slash of the name marks a folder; the attributes can also make the entry one,
    // or refuse it.
    entry.folder = isFolder(archive, entry, zip_uint64_t(index));
    ZipPlannedEntry planned;
    planned.index = zip_uint64_t(index);
    planned.name = entry.name;
    planned.steps = steps(entry);
    planned.folder = entry.folder;
    planned.size = entry.size;
    if (entry.folder && entry.size != 0)
        throw ZipError(QStringLiteral("The archive entry \"%1\" is a folder that holds data!").arg(entry.name),
                       entry.name);
    if (!entry.folder)
        checkReadable(archive, entry, planned.index);
    return planned;
}

bool ZipEntryPlan::isFolder(const ZipHandle &archive, const ZipEntry &entry, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) != 0)
        throw ZipError(QStringLiteral("The archive \"%1\" cannot be read: %2!").arg(archive.path(), archive.lastError()));
    if (system != ZIP_OPSYS_UNIX)
        return entry.folder || (attributes & DosFolder);
    // Unix entries keep the mode in the high 16 bits: 0x41ED0000 shifts to mode 040755, whose type
    // bits give S_IFDIR.
    switch ((attributes >> 16) & S_IFMT) {
    case 0:
    case S_IFREG:
        return entry.folder;
    case S_IFDIR:
        return true;
    case S_IFLNK:
        throw ZipError(QStringLiteral("The archive entry \"%1\" is a link!").arg(entry.name), entry.name);
    default:
        throw ZipError(QStringLiteral("The archive entry \"%1\" is neither a file nor a folder!").arg(entry.name),
                       entry.name);
    }
}

QStringList ZipEntryPlan::steps(const ZipEntry &entry)
{
    QString path = entry.name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        throw outside(entry.name);
    // Only one trailing slash is dropped, and only for a folder. A folder "a//" or a file named
    // "a\" is left with an empty last step, which is refused below as an invalid name.
    if (entry.folder && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList steps = path.split(QLatin1Char('/'));
    if (isDrivePrefix(steps.first()))
        throw outside(entry.name);
    for (const QString &step : steps) {
        // A ".." step is refused wherever it stands, even where the path would come back below the
        // destination, as in "a/../b".
        if (step == QLatin1String(".."))
            throw outside(entry.name);
        if (step.isEmpty() || step == QLatin1String("."))
            throw ZipError(QStringLiteral("The archive entry \"%1\" has an invalid name!").arg(entry.name), entry.name);
    }
    return steps;
}

void ZipEntryPlan::checkReadable(const ZipHandle &archive, const ZipEntry &entry, zip_uint64_t index)
{
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
        throw ZipError(QStringLiteral("The archive \"%1\" cannot be read: %2!").arg(archive.path(), archive.lastError()));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw ZipError(QStringLiteral("The archive entry \"%1\" is encrypted!").arg(entry.name), entry.name);
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
        throw ZipError(QStringLiteral("The archive entry \"%1\" is packed by a method that cannot be read!").arg(entry.name),
                       entry.name);
}

void ZipEntryPlan::claim(const ZipPlannedEntry &entry)
{
    const auto clash = [&entry](const QString &path) {
        return ZipError(QStringLiteral("The archive holds \"%1\" both as a file and as a folder (entry \"%2\")!")
                            .arg(path, entry.name),
                        entry.name);
    };
    QString path;
    // Walks every leading prefix, "a" then "a/b" for "a/b/c". An unseen prefix is recorded as an
    // implied folder, and one already claimed as a file clashes.
    for (qsizetype i = 0; i + 1 < entry.steps.size(); ++i) {
        path += (i ? QStringLiteral("/") : QString()) + entry.steps.at(i);
        const auto found = m_claimed.constFind(path);
        if (found == m_claimed.cend())
            m_claimed.insert(path, Kind::ImpliedFolder);
        else if (*found == Kind::File)
            throw clash(path);
    }
    path = entry.steps.join(QLatin1Char('/'));
    const auto found = m_claimed.constFind(path);
    // A target already claimed as a file or an explicit folder is a duplicate. An implied folder
    // may be named by a folder entry, which turns it into Folder, but not by a file: "a/b"
    // followed by a file "a" clashes at "a".
    if (found != m_claimed.cend() && *found != Kind::ImpliedFolder)
        throw ZipError(QStringLiteral("The archive holds the entry \"%1\" more than once!").arg(entry.name), entry.name);
    if (found != m_claimed.cend() && !entry.folder)
        throw clash(path);
    m_claimed.insert(path, entry.folder ? Kind::Folder : Kind::File);
}
