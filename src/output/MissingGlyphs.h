#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FontCoverage;

// The characters FOP could not show: no font of its configuration has
// them, or not the font of the text that holds them (DejaVu Sans Bold has
// a letter its regular face lacks), so it prints "#" in their place. Its log names some of them, one
// line each, but only the first few of each font:
//   Glyph "X" (0x5d0, alef) not available in font "LiberationSerif".
// FOP writes a character beyond U+FFFF by its low 16 bits (U+1F44D as
// 0xf44d); the document's text tells which character it was. So the
// characters are found in the text itself, by the fonts' character maps.
namespace MissingGlyphs {

// The codes FOP's log names, each once, in the order first named.
QList<char32_t> reported(const QString &fopLog);
// A line for each character FOP could not show, once, in the order the
// text first holds it: each character of the DocBook document's text that
// no font of coverage has (or that FOP names: then it says which fonts
// have it), with the topics (chapters, the book) whose text holds it, the
// first three named; then each of the
// formatting-objects file's text beyond the document's (words the
// stylesheets add); then each code FOP names that neither text holds.
QStringList describe(const QString &docBookFile, const QString &foFile, const FontCoverage &coverage,
                     const QList<char32_t> &reportedCodes);

} // namespace MissingGlyphs
