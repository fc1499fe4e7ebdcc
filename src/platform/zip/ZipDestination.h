#pragma once

#include "platform/zip/ZipArchive.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct ZipPlannedEntry;

// The folder an archive is extracted into, reached through open folder
// handles: every step below it is opened without following links, so no
// file is ever written or replaced through a link, whatever appears in
// the folder while the extraction runs.
class ZipDestination
{
public:
    // What stands at a path below the destination.
    enum class Kind { Missing, File, Folder, Link, Other };

    // Raises ZipError when folder is not an existing folder.
    explicit ZipDestination(const QString &folder);
    ~ZipDestination();
    ZipDestination(const ZipDestination &) = delete;
    ZipDestination &operator=(const ZipDestination &) = delete;

    QString path() const { return m_path; }
    int handle() const { return m_handle; }

    // Raises ZipError when the entry cannot be placed: a step on its way
    // that is a link or no folder, a target that is no file (for a file)
    // or no folder (for a folder), or a file to be replaced where overwrite
    // refuses. Answers what stands at the target: Missing, File or Folder.
    Kind check(const ZipPlannedEntry &entry, ZipArchive::Overwrite overwrite);

    // The handle of the folder of steps, made where missing (each folder
    // made is added to made). Raises ZipError.
    int folder(const QStringList &steps, QList<QStringList> *made);
    // Removes the folders of made, the last first, where they are empty.
    void removeFolders(const QList<QStringList> &made);

    // Where a path below the destination lies, for messages.
    QString pathOf(const QStringList &steps) const;

private:
    int openFolder(int parent, const QString &step) const;
    Kind kindAt(int parent, const QString &step) const;

    QString m_path;
    int m_handle = -1;
    QHash<QString, int> m_folders; // open folders by "a/b"; "" is the destination
};
