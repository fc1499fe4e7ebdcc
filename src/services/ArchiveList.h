#pragma once

#include "platform/zip/ZipArchive.h"

#include <QList>
#include <QString>

class cProject;

// The list of a project's files and folders that a backup or an export
// packs: full paths joined by ";" (a folder ends with "/"), and the files
// it stands for, named as the archive names them.
namespace ArchiveList {

// Every chapter file (the project's last chapter entry first), the context
// help map when the project folder holds one, the book file, the image
// folder and the project file.
QString ofProject(const cProject &project);

// The project file a list of ofProject ends with; "" for another list.
QString projectFileOf(const QString &list);

// The files of a list: each file item, and every file below each folder
// item, in list order (a folder's files sorted by path), each once; a
// folder that holds nothing is a folder entry (its name ends with "/"). Names
// are relative to the folder that holds all items (for a project's list
// the folder of its project file), with "/" between steps; an empty item
// or a path that is neither file nor folder adds nothing.
QList<ZipInput> files(const QString &list);

// The first file item of list (one not ending with a folder's "/") that is
// not a file; "" when there is none. An archive without it would stand as
// a backup that is not whole.
QString missingFile(const QString &list);

} // namespace ArchiveList
