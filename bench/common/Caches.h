#pragma once

#include <QString>
#include <QStringList>

// What the page cache holds of a benchmark's own files when its rounds
// start: a cold read waits for the disk, a warm one does not, so every
// benchmark says which it measured.
namespace Caches {

// Reads the files whole once, so the rounds find them in the page cache.
void warm(const QStringList &files);
// Writes the files' changes to disk and drops their pages from the page
// cache, so the next read comes from the disk. Only these files are
// dropped: the machine's other caches (and the programs' libraries) stay.
void drop(const QStringList &files);

// The line each benchmark prints, "caches: " and how they stood.
QString line(const QString &how);
// The usual case: the files were read once before the first round.
QString warmLine();

} // namespace Caches
