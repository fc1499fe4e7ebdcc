#pragma once

#include <QString>
#include <QStringView>
#include <cstring>

class SaxAttributes;
class SaxContentHandler;

// What the streaming readers of the whole book share.
namespace BookElements {

// Whether name is the element name given. The readers ask it of every
// element: compared in place, with the literal's length known when
// compiling (a view of a literal would measure it at every call).
template <std::size_t N>
inline bool isElement(QStringView name, const char16_t (&element)[N])
{
    return name.size() == qsizetype(N - 1) && std::memcmp(name.utf16(), element, (N - 1) * sizeof(char16_t)) == 0;
}

// "book", "chapter", "subchapter", "topic" or "onelang": the elements whose
// titles and blocks the readers tell apart. Asked of every element of the
// book: told apart by length first.
inline bool isContainer(QStringView name)
{
    switch (name.size()) {
    case 4:
        return isElement(name, u"book");
    case 5:
        return isElement(name, u"topic");
    case 7:
        return isElement(name, u"chapter") || isElement(name, u"onelang");
    case 10:
        return isElement(name, u"subchapter");
    default:
        return false;
    }
}

// The attribute's value (a view valid during the start tag's call); a
// missing one raises StoreError and so ends the parse.
QStringView required(const SaxAttributes &attributes, QStringView name);

// Parses the book file with its chapter entities read in place, handler
// receiving the whole book (and its lexical events, when it takes them:
// the entity of each chapter); parse errors are shown (cSAXErrorHandler) and
// answer false. What the handler raises passes to the caller. An empty path
// (no project loaded) reads nothing and answers true.
bool readWholeBook(const QString &bookFile, SaxContentHandler &handler);

} // namespace BookElements
