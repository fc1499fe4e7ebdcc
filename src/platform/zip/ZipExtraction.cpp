/*
 * Unpacks the checked entries into a hidden staging folder inside the destination, then moves them
 * into place. The constructor removes unheld leftovers of earlier runs, makes a staging folder
 * with a random name, holds it with a WorkFileLock and opens it by handle. unpack writes each file
 * entry to a staging file named after its index. place, called after unpack, makes the folders and
 * moves the files in archive order, parking any file it replaces in the staging folder. m_staged
 * tracks what sits in the staging folder, for takeBack and the destructor.
 */
#include "platform/zip/ZipExtraction.h"

#include "platform/zip/ZipDestination.h"
#include "platform/zip/ZipEntryPlan.h"
#include "platform/zip/ZipError.h"
#include "platform/zip/ZipHandle.h"

#include "platform/fs/WorkFileLock.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 256 * 1024;

// The hidden folder an extraction unpacks into first: the prefix and eight hex digits.
const QString StagingPrefix = QStringLiteral(".vellumor-extract-");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray encoded(const QString &name)
{
    return QFile::encodeName(name);
}

// Moves a file, never over an existing one.
bool moveNew(int fromFolder, const QString &from, int toFolder, const QString &to)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the target exists, and errno stays
    // set for systemError.
    if (::renameat2(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS, which mean the flag cannot be used here, lead to the fallback;
    // linkat also refuses an existing target.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a second link, then the first removed.
    if (::linkat(fromFolder, encoded(from).constData(), toFolder, encoded(to).constData(), 0) != 0)
        return false;
    ::unlinkat(fromFolder, encoded(from).constData(), 0);
    return true;
}

} // namespace

ZipExtraction::ZipExtraction(const ZipHandle &archive, const ZipEntryPlan &plan, ZipDestination &destination)
    : m_archive(archive)
    , m_plan(plan)
    , m_destination(destination)
{
    removeLeftovers();
    // Tries names until one is open. EEXIST picks a new random name, any other mkdirat error stops
    // the loop, and attempt runs from 0 to 101, so at most 102 names are tried.
    for (int attempt = 0; m_staging < 0; ++attempt) {
        // Eight zero-padded lowercase hex digits: 0x1a2b gives ".vellumor-extract-00001a2b", the
        // form removeLeftovers looks for.
        m_stagingName = QStringLiteral("%1%2").arg(StagingPrefix).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (::mkdirat(destination.handle(), encoded(m_stagingName).constData(), 0700) == 0) {
            // Held from here to its end: a run that ends early leaves it
            // unheld, for the next extraction into the folder to remove.
            m_hold = WorkFileLock(stagingPath());
            // Where the lock is not held, m_staging stays -1 and the loop goes on to another name.
            if (m_hold.held())
                m_staging = ::openat(destination.handle(), encoded(m_stagingName).constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else if (errno != EEXIST) {
            break;
        }
        if (attempt > 100)
            break;
    }
    if (m_staging < 0)
        throw ZipError(QStringLiteral("No files can be written into \"%1\": %2!").arg(destination.path(), systemError()));
}

QString ZipExtraction::stagingPath() const
{
    return QDir(m_destination.path()).filePath(m_stagingName);
}

void ZipExtraction::removeLeftovers()
{
    const QRegularExpression staging(QLatin1Char('^') + QRegularExpression::escape(StagingPrefix) + QStringLiteral("[0-9a-f]{8}$"));
    const QDir folder(m_destination.path());
    // Links are skipped, so removal does not reach through a link named like a staging folder.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!entry.isSymLink() && staging.match(entry.fileName()).hasMatch())
            WorkFileLock::removeLeftover(entry.absoluteFilePath(),
                                         [](const QString &path) { return QDir(path).removeRecursively(); });
}

ZipExtraction::~ZipExtraction()
{
    // Deletes the unpacked files not yet placed and the parked "old-" files still listed. The
    // staging folder then goes only if nothing else is left in it, since AT_REMOVEDIR needs it
    // empty.
    for (const QString &name : std::as_const(m_staged))
        ::unlinkat(m_staging, encoded(name).constData(), 0);
    ::close(m_staging);
    ::unlinkat(m_destination.handle(), encoded(m_stagingName).constData(), AT_REMOVEDIR);
}

QString ZipExtraction::unpackedName(const ZipPlannedEntry &entry)
{
    // Archive indexes are unique, so entry 7 unpacks as "7" without collision, and a file it
    // replaces is parked as "old-7".
    return QString::number(entry.index);
}

bool ZipExtraction::unpack(const ZipArchive::Progress &progress)
{
    const QList<ZipPlannedEntry> &entries = m_plan.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).folder)
            unpackFile(entries.at(i));
        // Progress is told after every entry, folders included, as (i+1, count). On a cancel, the
        // files unpacked so far stay listed for the destructor to delete.
        if (progress && !progress(int(i + 1), int(entries.size())))
            return false;
    }
    return true;
}

void ZipExtraction::unpackFile(const ZipPlannedEntry &entry)
{
    const auto damaged = [&entry](const QString &why) {
        return ZipError(QStringLiteral("The archive entry \"%1\" is damaged: %2!").arg(entry.name, why), entry.name);
    };
    const QString name = unpackedName(entry);
    const int handle = ::openat(m_staging, encoded(name).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (handle < 0)
        throw ZipError(QStringLiteral("The archive entry \"%1\" cannot be written: %2!").arg(entry.name, systemError()), entry.name);
    // Listed at once, so a partly written file is deleted by the destructor when a later step
    // throws.
    m_staged.insert(name);
    QFile output;
    output.open(handle, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    zip_file_t *file = zip_fopen_index(m_archive.get(), entry.index, 0);
    if (!file)
        throw damaged(m_archive.lastError());
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> input(file, zip_fclose);
    static thread_local QByteArray buffer(BufferSize, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0)
            throw damaged(QString::fromUtf8(zip_file_strerror(file)));
        if (read == 0)
            break;
        total += read;
        // Checked before writing, so no byte past the declared size reaches the file: with a
        // declared size of 100 and a first read of 120, it throws with nothing written.
        if (total > entry.size)
            throw ZipError(QStringLiteral("The archive entry \"%1\" holds more data than it declares!").arg(entry.name),
                           entry.name);
        if (output.write(buffer.constData(), read) != read)
            throw ZipError(QStringLiteral("The archive entry \"%1\" cannot be written: %2!").arg(entry.name, output.errorString()),
                           entry.name);
    }
    if (total != entry.size)
        throw damaged(QStringLiteral("it holds less data than it declares"));
}

void ZipExtraction::place(ZipArchive::Overwrite overwrite)
{
    try {
        for (const ZipPlannedEntry &entry : m_plan.entries()) {
            if (entry.folder) {
                m_destination.check(entry, overwrite);
                m_destination.folder(entry.steps, &m_madeFolders);
            } else {
                placeFile(entry, overwrite);
            }
        }
    } catch (const ZipError &) {
        takeBack();
        throw;
    }
}

void ZipExtraction::placeFile(const ZipPlannedEntry &entry, ZipArchive::Overwrite overwrite)
{
    const ZipDestination::Kind kind = m_destination.check(entry, overwrite);
    // The parent steps: ["a", "b"] for "a/b/c", and empty for a top-level entry.
    const int folder = m_destination.folder(entry.steps.mid(0, entry.steps.size() - 1), &m_madeFolders);
    const QString name = entry.steps.last();
    const auto failed = [&]() {
        return ZipError(QStringLiteral("The file \"%1\" cannot be written: %2!").arg(m_destination.pathOf(entry.steps), systemError()),
                        entry.name);
    };
    Placed placed{folder, name, QString()};
    // The old file is moved aside first because moveNew will not replace it. It is listed in
    // m_staged, so the destructor deletes it once everything is placed.
    if (kind == ZipDestination::Kind::File) {
        placed.replaced = QStringLiteral("old-") + unpackedName(entry);
        if (!moveNew(folder, name, m_staging, placed.replaced))
            throw failed();
        m_staged.insert(placed.replaced);
    }
    if (!moveNew(m_staging, unpackedName(entry), folder, name)) {
        // The error is built before the old file is moved back, so its text comes from the errno
        // of the failed move.
        const ZipError error = failed();
        if (!placed.replaced.isEmpty() && moveNew(m_staging, placed.replaced, folder, name))
            m_staged.remove(placed.replaced);
        throw error;
    }
    m_staged.remove(unpackedName(entry));
    m_placed << placed;
}

void ZipExtraction::takeBack()
{
    // Undoes placements last first: the new file is unlinked, then the file it replaced comes back
    // from the staging folder.
    for (auto it = m_placed.crbegin(); it != m_placed.crend(); ++it) {
        ::unlinkat(it->folder, encoded(it->name).constData(), 0);
        if (!it->replaced.isEmpty() && moveNew(m_staging, it->replaced, it->folder, it->name))
            m_staged.remove(it->replaced);
    }
    m_placed.clear();
    m_destination.removeFolders(m_madeFolders);
    m_madeFolders.clear();
}
