#pragma once

#include <QString>
#include <QStringView>

class SaxAttributes;
class SaxContentHandler;

// What the streaming readers of the whole book share.
namespace BookElements {

// "book", "chapter", "subchapter", "topic" or "onelang": the elements whose
// titles and blocks the readers tell apart.
bool isContainer(QStringView name);
// The attribute's value (a view valid during the start tag's call); a
// missing one raises StoreError and so ends the parse.
QStringView required(const SaxAttributes &attributes, QStringView name);

// Parses the book file with its chapter entities read in place, handler
// receiving the whole book; parse errors are shown (cSAXErrorHandler) and
// answer false. What the handler raises passes to the caller. An empty path
// (no project loaded) reads nothing and answers true.
bool readWholeBook(const QString &bookFile, SaxContentHandler &handler);

} // namespace BookElements
