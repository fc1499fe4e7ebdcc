#pragma once

#include "platform/xml/SaxLocator.h"

#include <QString>

// Errors of a SaxReader. After fatalError the parse ends and
// SaxReader::parseURL answers false; error and ignorableWarning let it go
// on. errorCode is the parser's code, negative. Every member does nothing
// by default.
class SaxErrorHandler
{
public:
    virtual ~SaxErrorHandler() = default;

    virtual void error(const SaxLocator &locator, const QString &message, int errorCode)
    {
        Q_UNUSED(locator) Q_UNUSED(message) Q_UNUSED(errorCode)
    }
    virtual void fatalError(const SaxLocator &locator, const QString &message, int errorCode)
    {
        Q_UNUSED(locator) Q_UNUSED(message) Q_UNUSED(errorCode)
    }
    virtual void ignorableWarning(const SaxLocator &locator, const QString &message, int errorCode)
    {
        Q_UNUSED(locator) Q_UNUSED(message) Q_UNUSED(errorCode)
    }
};
