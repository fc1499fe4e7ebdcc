#pragma once

#include "platform/fs/WorkFileLock.h"
#include "platform/zip/ZipArchive.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class ZipDestination;
class ZipEntryPlan;
class ZipHandle;
struct ZipPlannedEntry;

// One extraction of a checked archive: every file is unpacked into a
// hidden folder of the destination first and moved into its place only
// when all came out whole. Whatever is left undone (a failure, a cancel)
// is taken back, so the destination ends as it was or complete. The hidden
// folder is held by its run (WorkFileLock); one that no run holds is what
// a run that ended early left, and the next extraction into the folder
// removes it.
class ZipExtraction
{
public:
    // Raises ZipError when the hidden folder cannot be made.
    ZipExtraction(const ZipHandle &archive, const ZipEntryPlan &plan, ZipDestination &destination);
    // Removes the hidden folder with what is still in it.
    ~ZipExtraction();
    ZipExtraction(const ZipExtraction &) = delete;
    ZipExtraction &operator=(const ZipExtraction &) = delete;

    // Unpacks every entry; false when progress cancelled. Raises ZipError.
    bool unpack(const ZipArchive::Progress &progress);
    // Moves the unpacked files and makes the folders in the destination;
    // on a failure takes back what it did and raises ZipError.
    void place(ZipArchive::Overwrite overwrite);

private:
    // A file moved into place, and the file it replaced (kept in the
    // hidden folder until the end).
    struct Placed
    {
        int folder;
        QString name;
        QString replaced;
    };

    // Removes the hidden folders of earlier runs in the destination that no run holds.
    void removeLeftovers();
    QString stagingPath() const;
    void unpackFile(const ZipPlannedEntry &entry);
    void placeFile(const ZipPlannedEntry &entry, ZipArchive::Overwrite overwrite);
    void takeBack();
    static QString unpackedName(const ZipPlannedEntry &entry);

    const ZipHandle &m_archive;
    const ZipEntryPlan &m_plan;
    ZipDestination &m_destination;
    QString m_stagingName;
    int m_staging = -1;
    WorkFileLock m_hold; // of the hidden folder
    QSet<QString> m_staged; // names in the hidden folder
    QList<Placed> m_placed;
    QList<QStringList> m_madeFolders;
};
