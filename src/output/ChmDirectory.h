#pragma once

#include <QByteArray>
#include <QString>

// The directory of a compiled help file as chmcmd writes it. Where the
// directory takes more than one listing block, chmcmd names the second as
// the first in the directory's header; the blocks themselves are chained
// right. chmlib walks the chain from the block the header names, so tools
// that list a help file through it (Linux viewers, enum_chmLib) see only
// part of the pages, while each page still opens by its name. The header's
// first and last listing blocks are set to the ends of the chain, in place:
// the file's length and layout stay as they are.
namespace ChmDirectory {

// The help file's bytes with the header mended; the same bytes when it
// names the ends already, or when they are no help file whose directory
// can be read.
QByteArray mended(const QByteArray &chm);
// Mends the help file in place (through a work file beside it); false with
// error, and the file as it was, when it cannot be read or written.
bool mend(const QString &chm, QString *error);

} // namespace ChmDirectory
