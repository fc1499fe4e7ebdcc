#pragma once

#include "platform/xml/SaxErrorHandler.h"

#include <QString>

class SaxContentHandler;

// The error handler of every streamed read: a fatal error is shown to the
// user (once no lock of the project is held), and the parse call then
// fails. Errors and warnings are let pass.
class cSAXErrorHandler : public SaxErrorHandler
{
public:
    // Parses the file at path alone, handler receiving it; false after a
    // parse error, told as fatalError tells it.
    static bool parse(const QString &path, SaxContentHandler &handler);

    void fatalError(const SaxLocator &locator, const QString &message, int errorCode) override;
};
