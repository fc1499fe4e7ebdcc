#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Content FOP could not fit: a word longer than its line, a table wider
// than its column, a block taller than a page. FOP warns, naming the
// element and where its start tag, or the text it cut, ends in the
// formatting-objects file
//   The contents of fo:block line 1 exceed the available area in the
//   inline-progression direction by more than 50 points. (See position 212:40)
// and goes on, cutting off what does not fit. The element's place names
// the topic: DocBook gives each topic's block the topic's identifier.
namespace FopOverflows {

struct Warning
{
    QString text; // FOP's words, without its place
    int line = 0; // 0: FOP names no place
    int column = 0;
};

// FOP's warnings of content that does not fit, in the order it gave them.
QList<Warning> read(const QString &fopLog);
// A line for each topic (chapter, the book) with content that does not
// fit, naming it with FOP's first warning of it, in the order FOP gave
// them; then one for each warning of content outside them.
QStringList describe(const QString &docBookFile, const QString &foFile, const QList<Warning> &warnings);

} // namespace FopOverflows
