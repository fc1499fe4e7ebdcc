#pragma once

#include <QString>

// Which files an output shows as pictures. A topic's picture is a regular
// file inside the project's image folder of the language, not reached
// through a link: a book cannot have another file of the computer put into
// its output. The cover, which the user chose in the output properties,
// is any file of a picture type.
namespace PictureFile {

enum Verdict { Usable, Missing, Refused };

// A topic's picture by its reference (relative to projectFolder, ending in
// "/"; "\" or "/" between names). source gets the cleaned full path.
// Refused: an absolute reference, a link, a folder, a file elsewhere.
Verdict ofTopic(const QString &reference, const QString &projectFolder, const QString &imagesFolder, QString *source);
// The cover by its full path. Refused: not a file, or not of a picture type.
Verdict ofCover(const QString &path);
// Why a refused picture is not shown.
QString refusal(const QString &imagesFolder);
QString coverRefusal();

} // namespace PictureFile
