#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The characters FOP could not show: no font of its configuration has them,
// so it prints "#" in their place and says so in its log, one line each:
//   Glyph "X" (0x5d0, alef) not available in font "LiberationSerif".
// FOP writes a character beyond U+FFFF by its low 16 bits (U+1F44D as
// 0xf44d); the document's text tells which character it was.
namespace MissingGlyphs {

// The codes FOP's log names, each once, in the order first named.
QList<char32_t> reported(const QString &fopLog);
// A line for each code: the document character it stands for and the
// topic (or chapter, or book) whose text first holds it, read from the
// DocBook document the PDF was made of; the code alone when the document
// does not hold it (a text of the stylesheets).
QStringList describe(const QString &docBookFile, const QList<char32_t> &codes);

} // namespace MissingGlyphs
