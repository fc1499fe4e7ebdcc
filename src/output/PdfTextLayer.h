#pragma once

#include <QByteArray>
#include <QString>

// FOP 2.8 writes the text layer of an embedded font wrong once the text
// holds a character beyond U+FFFF: the font's character map (its
// "ToUnicode" CMap, which copy, search and text extraction read) numbers
// its glyphs by the UTF-16 units of their characters, so each glyph after
// such a character is mapped to the letter of the glyph after it. The page
// looks right; copied text is garbled, in every script the font shows.
// FOP writes these maps uncompressed (FontMetrics), and the glyph numbers
// at a fixed width, so they are mended in place: each number after such a
// character counted back by one, the file's length and layout unchanged.
namespace PdfTextLayer {

// The PDF's text with its maps mended; the same text when none needs it.
QByteArray mended(const QByteArray &pdf);
// Mends the PDF file in place (through a work file beside it); false with
// error, and the file as it was, when it cannot be read or written.
bool mend(const QString &pdf, QString *error);

} // namespace PdfTextLayer
