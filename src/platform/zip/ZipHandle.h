#pragma once

#include "platform/zip/ZipArchive.h"

#include <QString>
#include <zip.h>

// An archive opened for reading, closed with the handle. A name that
// stands twice is left for the checks to find, which name the entry.
class ZipHandle
{
public:
    // Raises ZipError when the archive cannot be opened.
    explicit ZipHandle(const QString &path);
    ~ZipHandle();
    ZipHandle(const ZipHandle &) = delete;
    ZipHandle &operator=(const ZipHandle &) = delete;

    zip_t *get() const { return m_archive; }
    QString path() const { return m_path; }
    qint64 count() const;
    // Name, declared size and whether the name marks a folder; raises ZipError.
    ZipEntry entry(qint64 index) const;
    // libzip's word on the last failed call.
    QString lastError() const;

    // libzip's text for an error code.
    static QString errorText(int code);

private:
    QString m_path;
    zip_t *m_archive = nullptr;
};
