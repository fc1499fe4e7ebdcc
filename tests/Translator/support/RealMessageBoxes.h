#pragma once

#include "common/ScriptedDialogs.h"

// Message boxes shown for real, over the active window, each closed with the
// Enter key as soon as it has come up: the window under it is activated
// again as after a user's answer. The texts are recorded as the scripted
// dialogs record them; installed for the object's lifetime, then the
// dialogs that were installed before are back.
class RealMessageBoxes : public ScriptedDialogs
{
public:
    explicit RealMessageBoxes(Dialogs &previous);
    ~RealMessageBoxes() override;

    int msgBox(const QString &text, int style, const QString &caption) override;

private:
    Dialogs &m_previous;
};
