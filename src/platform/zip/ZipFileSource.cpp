/*
 * Wraps one file as a libzip function source, so libzip can read it while it writes an archive.
 * create hands a new state object to libzip, which owns it from then on and deletes it through
 * ZIP_SOURCE_FREE; callback routes each command to that state. The end of the data reports one
 * step to the shared Run, whose progress call may cancel the write. fail records the first file
 * that failed.
 */
#include "platform/zip/ZipFileSource.h"

#include "platform/zip/ZipError.h"

#include <QFileInfo>
#include <cerrno>

ZipFileSource::ZipFileSource(const QString &path, Run &run)
    : m_file(path)
    , m_run(run)
{
    zip_error_init(&m_error);
}

ZipFileSource::~ZipFileSource()
{
    zip_error_fini(&m_error);
}

zip_source_t *ZipFileSource::create(const QString &path, Run &run)
{
    auto *state = new ZipFileSource(path, run);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(&ZipFileSource::callback, state, &error);
    // The text is copied into a QString before zip_error_fini releases the error.
    const QString reason = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    if (!source) {
        // Without a source there is no ZIP_SOURCE_FREE to come, so the state is deleted here.
        delete state;
        throw ZipError(QStringLiteral("The file \"%1\" cannot be packed: %2!").arg(path, reason));
    }
    return source;
}

zip_int64_t ZipFileSource::callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<ZipFileSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        return source->m_file.open(QIODevice::ReadOnly) ? 0 : source->fail(ZIP_ER_OPEN, errno);
    case ZIP_SOURCE_READ:
        return source->read(data, length);
    case ZIP_SOURCE_CLOSE:
        source->m_file.close();
        return 0;
    case ZIP_SOURCE_STAT:
        return source->stat(data, length);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->m_error, data, length);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Names the commands handled above; any other falls to default as unsupported.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->m_error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_int64_t ZipFileSource::fail(int code, int systemCode)
{
    zip_error_set(&m_error, code, systemCode);
    // Only the first failure names a file, and a cancel names none.
    if (m_run.failedFile.isEmpty() && code != ZIP_ER_CANCELLED)
        m_run.failedFile = m_file.fileName();
    return -1;
}

zip_int64_t ZipFileSource::read(void *data, zip_uint64_t length)
{
    const qint64 read = m_file.read(static_cast<char *>(data), qint64(length));
    if (read < 0)
        return fail(ZIP_ER_READ, errno);
    return read == 0 ? finished() : read;
}

// The first end of the data counts the entry done.
zip_int64_t ZipFileSource::finished()
{
    // Later reads past the end return 0 without counting another step.
    if (m_finished)
        return 0;
    m_finished = true;
    return m_run.step() ? 0 : fail(ZIP_ER_CANCELLED, 0);
}

bool ZipFileSource::Run::step()
{
    ++done;
    cancelled = progress && !progress(done, total);
    return !cancelled;
}

zip_int64_t ZipFileSource::stat(void *data, zip_uint64_t length)
{
    zip_stat_t *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
    if (!stat)
        return -1;
    const QFileInfo info(m_file.fileName());
    // A path that is no longer a regular file answers ZIP_ER_NOENT through fail.
    if (!info.isFile())
        return fail(ZIP_ER_NOENT, ENOENT);
    zip_stat_init(stat);
    stat->size = zip_uint64_t(info.size());
    stat->mtime = time_t(info.lastModified().toSecsSinceEpoch());
    stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(*stat);
}
