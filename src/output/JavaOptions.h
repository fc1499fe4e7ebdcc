#pragma once

#include <QStringList>

// The options of the Java runs of an output run, before the class or jar.
namespace JavaOptions {

// Every Java tool's: the quick compiler alone, and the serial collector.
// Saxon and FOP run for seconds to minutes on one thread; the optimising
// compiler costs them more than it gains in that time (twice the time of
// a FOP run), and the parallel collectors grow the heap far beyond what
// the run keeps (1.6 GB for a transformation that keeps 200 MB).
QStringList tool();

// The XML parser's limits for reading the project's own book with its
// chapter entities. Java counts every entity of a document together, so
// its defaults (3,000,000 nodes, 50,000,000 characters) refuse a book of a
// few thousand topics in a few languages. Our own parser has read this
// book already with its external entities confined to the project folder
// and their expansions limited, so the limits that count the book's size
// are lifted; Java's limit on expansions stays, above ours. Every other
// Java run keeps Java's limits.
QStringList ownBook();

} // namespace JavaOptions
