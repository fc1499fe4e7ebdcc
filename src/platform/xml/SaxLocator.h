#pragma once

#include <QString>

// Where a parse error happened: 1-based line and column, and the file
// (the document, or an external entity read from it).
struct SaxLocator
{
    int lineNumber = 0;
    int columnNumber = 0;
    QString systemId;
};
