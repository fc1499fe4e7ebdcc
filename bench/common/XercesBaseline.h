#pragma once

#include <QString>

// The baseline of every XML benchmark: the plain Xerces-C++ SAX2 reader
// with a handler that does nothing, reading the same file in the same run.
// Namespaces on, no validation, no external document type; external
// entities are read as Xerces reads them by itself.
namespace XercesBaseline {

// Parses the file; a parse error ends the benchmark.
void parse(const QString &path);

} // namespace XercesBaseline
