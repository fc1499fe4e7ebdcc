/*
 * Implements ZipArchive on top of libzip. Every public operation passes its work to run(), which
 * clears the last error and cancel state and turns a thrown ZipError into false, keeping the
 * message and the entry. write() adds each input as a deflated file or folder entry with Unix
 * modes, counting progress through a ZipFileSource::Run, and commits only at zip_close. check()
 * and extract() share checked(), which opens the archive, plans its entries under the limits,
 * checks free space and every target, and then hands over to a callback; extract's callback
 * unpacks and places the files.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/fs/FolderWriteLock.h"
#include "platform/fs/FreeSpace.h"
#include "platform/zip/ZipDestination.h"
#include "platform/zip/ZipEntryPlan.h"
#include "platform/zip/ZipError.h"
#include "platform/zip/ZipExtraction.h"
#include "platform/zip/ZipFileSource.h"
#include "platform/zip/ZipHandle.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// Every entry is written as a plain file or folder readable by all, writable by its owner.
constexpr zip_uint32_t EntryMode = S_IFREG | 0644;
// The modes go into the high 16 bits of each entry's external attributes, hence the shift by 16
// where they are set.
constexpr zip_uint32_t FolderMode = S_IFDIR | 0755;
// zlib's usual balance of speed and size; libzip's default method packs
// hardest, at about half the speed.
constexpr zip_uint32_t DeflateLevel = 6;

// Raises ZipError naming the entry at which the unpacked data would no
// longer fit into the destination's free space.
void checkFreeSpace(const ZipEntryPlan &plan, const ZipDestination &destination)
{
    // The sum runs in plan order and throws at the first entry that makes it too large. With 100
    // bytes free and entries of 60 and 50 bytes, the second entry is named. An invalid reading
    // refuses at the first entry; an empty plan never refuses.
    const FreeSpace space = FreeSpace::of(destination.path());
    qint64 total = 0;
    for (const ZipPlannedEntry &entry : plan.entries()) {
        total += entry.size;
        if (!space.valid || total > space.bytesAvailable)
            throw ZipError(QStringLiteral("There is not enough free space in \"%1\" for the archive entry \"%2\"!")
                               .arg(destination.path(), entry.name),
                           entry.name);
    }
}

QString writeError(const QString &archive, zip_t *zip, const ZipFileSource::Run &run)
{
    const QString reason = QString::fromUtf8(zip_strerror(zip));
    // failedFile being set means the failure came from reading an input file, so the message names
    // that file.
    if (!run.failedFile.isEmpty())
        return QStringLiteral("The file \"%1\" cannot be packed into \"%2\": %3!").arg(run.failedFile, archive, reason);
    return QStringLiteral("The archive \"%1\" cannot be written: %2!").arg(archive, reason);
}

void addFile(zip_t *zip, const ZipInput &input, ZipFileSource::Run &run)
{
    zip_source_t *source = ZipFileSource::create(input.sourceFile, run);
    const zip_int64_t index = zip_file_add(zip, input.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds, so on failure it is freed
        // here.
        zip_source_free(source);
        throw ZipError(QStringLiteral("The file \"%1\" cannot be packed as \"%2\": %3!")
                           .arg(input.sourceFile, input.name, QString::fromUtf8(zip_strerror(zip))));
    }
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, EntryMode << 16);
    // Only the method and level are recorded here; the data is read and compressed later, at
    // zip_close.
    zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel);
}

// A folder entry has no data to read, so it counts as done when added.
void addFolder(zip_t *zip, const ZipInput &input, ZipFileSource::Run &run)
{
    const zip_int64_t index = zip_dir_add(zip, input.name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        throw ZipError(QStringLiteral("The folder \"%1\" cannot be packed: %2!").arg(input.name, QString::fromUtf8(zip_strerror(zip))));
    zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, FolderMode << 16);
    if (!run.step())
        throw ZipError(QStringLiteral("Packing was cancelled at \"%1\".").arg(input.name)); // dropped: the run is cancelled
}

} // namespace

ZipArchive::ZipArchive(const QString &path)
    : m_path(path)
{
}

bool ZipArchive::run(const std::function<void()> &work)
{
    // Each run starts clean, so errorString, errorEntry and cancelled describe the last run only.
    m_error.clear();
    m_errorEntry.clear();
    m_cancelled = false;
    try {
        work();
    } catch (const ZipError &error) {
        m_error = error.description();
        m_errorEntry = error.entry();
        // Only ZipError is turned into false; any other exception reaches the caller.
        return false;
    }
    // A cancelled run answers false with an empty errorString.
    return !m_cancelled;
}

bool ZipArchive::list(QList<ZipEntry> &entries)
{
    entries.clear();
    return run([&] {
        const ZipHandle archive(m_path);
        // Entries are appended as they are read, so a failure partway leaves the ones read so far.
        for (qint64 index = 0, count = archive.count(); index < count; ++index)
            entries << archive.entry(index);
    });
}

bool ZipArchive::write(const QList<ZipInput> &inputs, const Progress &progress)
{
    return run([&] {
        // Returns before the lock and zip_open, so an existing archive is untouched and the run
        // answers true.
        if (inputs.isEmpty())
            return;
        const FolderWriteLock lock(m_path);
        // Leftovers of earlier runs that ended early are removed while the lock keeps other
        // writers out of the folder.
        lock.removePartials();
        int code = 0;
        zip_t *zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!zip)
            throw ZipError(QStringLiteral("The archive \"%1\" cannot be written: %2!").arg(m_path, ZipHandle::errorText(code)));
        ZipFileSource::Run run;
        run.progress = progress;
        // Folders are counted too, so total is the number of inputs.
        run.total = int(inputs.size());
        try {
            for (const ZipInput &input : inputs) {
                // A trailing "/" marks a folder entry; its sourceFile is not read.
                if (input.name.endsWith(QLatin1Char('/')))
                    addFolder(zip, input, run);
                else
                    addFile(zip, input, run);
            }
            // zip_close reads every file source and writes the archive, so a read failure or a
            // cancel usually surfaces here.
            if (zip_close(zip) != 0)
                throw ZipError(writeError(m_path, zip, run));
        } catch (const ZipError &) {
            // Drops the new file beside the archive; the archive stays as it was.
            zip_discard(zip);
            // A cancel arrives as a ZipError too; it is swallowed and only recorded, so run()
            // answers false with no message. Any other error is rethrown to run().
            if (!run.cancelled)
                throw;
            m_cancelled = true;
        }
    });
}

// Opens the archive and runs every check of an extraction into destination,
// then hands everything on with the files the extraction would replace.
void ZipArchive::checked(const QString &destination, Overwrite overwrite, const CheckedNext &next)
{
    // Planning, the free-space check and the target checks all run before the callback, and any of
    // them may throw, so nothing is written until every check has passed.
    const ZipHandle archive(m_path);
    const ZipEntryPlan plan(archive, m_limits);
    ZipDestination target(destination);
    checkFreeSpace(plan, target);
    QStringList existing;
    for (const ZipPlannedEntry &entry : plan.entries())
        if (target.check(entry, overwrite) == ZipDestination::Kind::File)
            existing << target.pathOf(entry.steps);
    next(archive, plan, target, existing);
}

bool ZipArchive::check(const QString &destination, QStringList *existingFiles)
{
    return run([&] {
        // Replace is used so existing files are listed rather than refused.
        checked(destination, Overwrite::Replace,
                [&](const ZipHandle &, const ZipEntryPlan &, ZipDestination &, const QStringList &existing) {
                    if (existingFiles)
                        *existingFiles = existing;
                });
    });
}

bool ZipArchive::extract(const QString &destination, Overwrite overwrite, const Progress &progress)
{
    return run([&] {
        checked(destination, overwrite,
                [&](const ZipHandle &archive, const ZipEntryPlan &plan, ZipDestination &target, const QStringList &) {
                    ZipExtraction extraction(archive, plan, target);
                    if (!extraction.unpack(progress)) {
                        // unpack answering false means progress cancelled; place() is skipped, and
                        // m_cancelled makes run() answer false.
                        m_cancelled = true;
                        return;
                    }
                    extraction.place(overwrite);
                });
    });
}
