/*
 * Picks the styles of message-kind entries from the dialogs shown, in order, so other dialogs
 * don't shift the index.
 */
#include "support/MessageStyles.h"

#include "common/ScriptedDialogs.h"

int messageStyle(const ScriptedDialogs &script, int index)
{
    QList<int> styles;
    for (const ScriptedDialogs::Shown &shown : script.shown())
        if (shown.kind == ScriptedDialogs::Kind::Message)
            styles << shown.style;
    return styles.value(index, -1);
}
