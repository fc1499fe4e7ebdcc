#pragma once

#include <QString>

// Why a load or parse failed, in the terms of a DOM parse error.
// errorCode is 0 when there was no error; the parser's own codes are negative.
struct XmlParseError
{
    int errorCode = 0;
    QString reason;  // the parser's message
    int line = 0;    // 1-based; 0 when the error has no position (file missing)
    int linepos = 0; // 1-based column
    QString srcText; // the text of the failing line, without its line break
    QString url;     // the file that failed (an entity's file for errors inside it)

    bool failed() const { return errorCode != 0; }
};
