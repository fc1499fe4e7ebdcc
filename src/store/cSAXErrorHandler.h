#pragma once

#include "platform/xml/SaxErrorHandler.h"

// The error handler of every streamed read: a fatal error is shown to the
// user, and the parse call then fails. Errors and warnings are let pass.
class cSAXErrorHandler : public SaxErrorHandler
{
public:
    // The message goes into held instead, for a reader that holds a lock
    // and tells the user once it has let go.
    explicit cSAXErrorHandler(QString *held = nullptr)
        : m_held(held)
    {
    }

    void fatalError(const SaxLocator &locator, const QString &message, int errorCode) override;
    // Shows a message held before.
    static void show(const QString &text);

private:
    QString *m_held;
};
