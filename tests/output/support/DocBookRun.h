#pragma once

#include <QString>

// The DocBook step's transformation as the output run does it, for tests
// that need DocBook made from a book.
namespace DocBookRun {

// Writes the parameter stylesheet into temp/ beside bookFile and runs Saxon
// over the book with the values as parameters. Answers the DocBook file
// (temp/vellumor.xml); empty when Saxon wrote none.
QString transform(const QString &bookFile, const QString &language, const QString &out, const QString &cover);

} // namespace DocBookRun
