/*
 * Opens an archive read-only with libzip and reads the names and sizes of its entries, turning
 * libzip's failures into ZipError with libzip's text.
 */
#include "platform/zip/ZipHandle.h"

#include "platform/zip/ZipError.h"

#include <QFile>

ZipHandle::ZipHandle(const QString &path)
    : m_path(path)
{
    int code = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_archive)
        throw ZipError(QStringLiteral("The archive \"%1\" cannot be read: %2!").arg(path, errorText(code)));
}

ZipHandle::~ZipHandle()
{
    // zip_discard closes the archive without writing anything back.
    zip_discard(m_archive);
}

qint64 ZipHandle::count() const
{
    return zip_get_num_entries(m_archive, 0);
}

ZipEntry ZipHandle::entry(qint64 index) const
{
    zip_stat_t stat;
    // ZIP_FL_ENC_GUESS makes libzip guess each name's encoding and hand it back as UTF-8.
    if (zip_stat_index(m_archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS, &stat) != 0)
        throw ZipError(QStringLiteral("The archive \"%1\" cannot be read: %2!").arg(m_path, lastError()));
    ZipEntry entry;
    // libzip turns a NUL inside a name into a blank, so a name is never cut short.
    entry.name = QString::fromUtf8(stat.name);
    entry.size = qint64(stat.size);
    // Only the trailing slash decides here; ZipEntryPlan also checks the attributes.
    entry.folder = entry.name.endsWith(QLatin1Char('/'));
    return entry;
}

QString ZipHandle::lastError() const
{
    return QString::fromUtf8(zip_strerror(m_archive));
}

QString ZipHandle::errorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}
