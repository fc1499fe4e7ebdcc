#pragma once

#include "platform/zip/ZipArchive.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <zip.h>

class ZipHandle;

// One entry of an archive that passed the checks, with its place below
// the destination as single steps.
struct ZipPlannedEntry
{
    zip_uint64_t index = 0;
    QString name; // as the archive names it, for messages
    QStringList steps;
    bool folder = false;
    qint64 size = 0;
};

// The checks an archive passes before anything of it is extracted, over
// all its entries: names that stay below the destination, files and
// folders only, no name twice, within the limits. The first entry that
// fails raises a ZipError naming it.
class ZipEntryPlan
{
public:
    ZipEntryPlan(const ZipHandle &archive, const ZipArchive::Limits &limits);

    const QList<ZipPlannedEntry> &entries() const { return m_entries; }
    qint64 totalBytes() const { return m_totalBytes; }

private:
    enum class Kind { File, Folder, ImpliedFolder };

    ZipPlannedEntry plan(const ZipHandle &archive, qint64 index) const;
    static bool isFolder(const ZipHandle &archive, const ZipEntry &entry, zip_uint64_t index);
    static QStringList steps(const ZipEntry &entry);
    static void checkReadable(const ZipHandle &archive, const ZipEntry &entry, zip_uint64_t index);
    void claim(const ZipPlannedEntry &entry);

    QList<ZipPlannedEntry> m_entries;
    QHash<QString, Kind> m_claimed; // paths below the destination ("a/b")
    qint64 m_totalBytes = 0;
};
