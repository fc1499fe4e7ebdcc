#pragma once

class cBook;

// A new project written from the new-book values: the project folder with
// its image folders and book file, and the project file, as one change.
// The folder is filled under a hidden name beside its place; the project
// file goes in first and the folder after it, through the journal, so a
// project file never stands without its folder after the next open, and a
// run that ends before the project file is in place leaves nothing in
// sight (its hidden remains go with the next creation or open of a
// project in that folder).
namespace NewProject {

// Raises StoreError naming what failed; nothing of the project is left then.
void write(const cBook &book);

} // namespace NewProject
