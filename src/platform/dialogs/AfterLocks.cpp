/*
 * Defers a message box until ExclusiveFileLock reports no lock held, then shows it through
 * dialogs(), with the arguments copied.
 */
#include "platform/dialogs/AfterLocks.h"

#include "platform/fs/ExclusiveFileLock.h"

namespace AfterLocks {

void msgBox(const QString &text, int style, const QString &caption)
{
    ExclusiveFileLock::whenNoneHeld([text, style, caption] { dialogs().msgBox(text, style, caption); });
}

} // namespace AfterLocks
