#pragma once

#include <QString>
#include <QStringList>

// The baseline of every XML benchmark: the plain Xerces-C++ SAX2 reader
// with a handler that does nothing (or its DOM parser and serializer, for a
// DOM load and save), reading the same file in the same run.
// The features the project's reader sets: namespaces on, no validation, no
// schema processing, no external document type; external entities are
// expanded, read as Xerces reads them by itself.
namespace XercesBaseline {

// Parses the file; a parse error ends the benchmark.
void parse(const QString &path);
// Parses each of the files, one after the other.
void parseEach(const QStringList &paths);
// The same with its external entities read as empty (a book file without
// its chapters), as the plain parser does with an entity resolver that
// gives nothing.
void parseAlone(const QString &path);
// The plain Xerces DOM parser with the same features loads the file, and
// its serializer writes the document to target in UTF-16: the baseline of
// a DOM load and save.
void loadAndSave(const QString &path, const QString &target);

} // namespace XercesBaseline
