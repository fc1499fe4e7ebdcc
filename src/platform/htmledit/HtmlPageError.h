#pragma once

#include "platform/error/VellumorError.h"

// The editing page itself failed: it did not answer a call, could not be
// written, or the control went away during a wait. Unlike a refused DOM
// operation (HtmlDomError) this is never a quiet no-op: it reaches the
// command's boundary, which tells the user, and whatever the call was to
// read is not to be trusted, so nothing is written from it.
class HtmlPageError : public VellumorError
{
public:
    // The classic runtime's number of an automation error.
    static constexpr int Number = 440;

    explicit HtmlPageError(const QString &description)
        : VellumorError(Number, description)
    {
    }

    // A call the page left unanswered.
    static HtmlPageError noAnswer() { return HtmlPageError(QStringLiteral("The editing page did not answer.")); }
};
