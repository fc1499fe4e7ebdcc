#pragma once

class ScriptedDialogs;

// The style (buttons and icon) of the index-th message box shown; -1 when
// fewer were shown.
int messageStyle(const ScriptedDialogs &script, int index);
