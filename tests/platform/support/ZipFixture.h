#pragma once

#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <sys/stat.h>
#include <zip.h>

// Archives built byte by byte for tests, and snapshots of folder trees to
// show that nothing in them changed.
namespace ZipFixture {

struct Entry
{
    QString name;
    QByteArray data;
    quint32 unixMode = 0; // type and permission bits; 0 leaves libzip's default
};

// Writes an archive of entries (kept in memory by libzip until the close).
inline bool build(const QString &path, const QList<Entry> &entries)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    for (const Entry &entry : entries) {
        zip_source_t *source = zip_source_buffer(zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        if (entry.unixMode)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
    }
    return zip_close(zip) == 0;
}

// Replaces every occurrence of from by to (of the same length) in the file:
// names libzip would not write (twice the same, a NUL inside).
inline bool patch(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = TestSupport::readAll(path);
    if (from.size() != to.size() || !bytes.contains(from))
        return false;
    bytes.replace(from, to);
    return TestSupport::writeAll(path, bytes);
}

// Replaces the first occurrence of from alone: of an entry's name, the copy
// in its local header, which then disagrees with the central directory.
inline bool patchFirst(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = TestSupport::readAll(path);
    const qsizetype at = bytes.indexOf(from);
    if (from.size() != to.size() || at < 0)
        return false;
    bytes.replace(at, from.size(), to);
    return TestSupport::writeAll(path, bytes);
}

// Adds one to a field of the first local header (width bytes at offset),
// leaving the central directory as it is.
inline bool bumpLocalField(const QString &path, int offset, int width)
{
    QByteArray bytes = TestSupport::readAll(path);
    const qsizetype at = bytes.indexOf(QByteArrayLiteral("PK\x03\x04")) + offset;
    if (at < offset || at + width > bytes.size())
        return false;
    int i = 0;
    while (i < width && ++bytes[at + i] == 0) // carry
        ++i;
    return TestSupport::writeAll(path, bytes);
}

// Sets the declared unpacked size of the archive's only entry, in its
// local header and in the central directory alike.
inline bool declareSize(const QString &path, quint32 size)
{
    QByteArray bytes = TestSupport::readAll(path);
    const qsizetype local = bytes.indexOf(QByteArrayLiteral("PK\x03\x04"));
    const qsizetype central = bytes.indexOf(QByteArrayLiteral("PK\x01\x02"));
    if (local < 0 || central < 0)
        return false;
    for (const qsizetype at : {local + 22, central + 24})
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xff);
    return TestSupport::writeAll(path, bytes);
}

// Sets the declared unpacked size of every entry, in the local headers and
// in the central directory alike, so the archive stays consistent.
inline bool declareAllSizes(const QString &path, quint32 size)
{
    QByteArray bytes = TestSupport::readAll(path);
    qsizetype found = 0;
    const auto declare = [&](const QByteArray &signature, int offset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1), ++found)
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = char((size >> (8 * i)) & 0xff);
    };
    declare(QByteArrayLiteral("PK\x03\x04"), 22);
    declare(QByteArrayLiteral("PK\x01\x02"), 24);
    return found > 0 && TestSupport::writeAll(path, bytes);
}

// Everything below root, links not followed: kind, mode, content or link target.
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        QByteArray description = QByteArray::number(info.st_mode, 8) + ':';
        if (S_ISLNK(info.st_mode))
            description += QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISREG(info.st_mode))
            description += TestSupport::readAll(path);
        tree.insert(QDir(root).relativeFilePath(path), description);
    }
    return tree;
}

inline mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace ZipFixture
