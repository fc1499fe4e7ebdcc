#pragma once

#include "platform/xml/SaxErrorHandler.h"

// The error handler of every streamed read: a fatal error is shown to the
// user (once no lock of the project is held), and the parse call then
// fails. Errors and warnings are let pass.
class cSAXErrorHandler : public SaxErrorHandler
{
public:
    void fatalError(const SaxLocator &locator, const QString &message, int errorCode) override;
};
