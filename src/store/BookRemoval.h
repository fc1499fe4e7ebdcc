#pragma once

#include <QString>

// Delete Book: the files of a book without chapters go, and what Insert
// Book made for it (the language image folders, the image folder and the
// project folder, each while it holds nothing else), as one change through
// the change journal: killed between its removals, the project stays whole
// or the next open completes it. What it decides on is read under the
// change's lock: a book that has chapters by then, or a project another
// program holds, stays.
namespace BookRemoval {

// Why the book of projectFile may not go while other programs hold the
// project, naming them; "" when no other program holds it.
QString heldElsewhere(const QString &projectFile);
// Removes the book of projectFile, which this program no longer holds; ""
// when it is gone (or the project file does not load, which the load has
// told), else why it stays, as the user is told. Raises StoreError when the
// project file cannot be read again.
QString remove(const QString &projectFile);

} // namespace BookRemoval
