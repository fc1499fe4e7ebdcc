/*
 * Passes the question straight to LockHolders::waitedFor.
 */
#include "common/LockWaiters.h"

#include "platform/fs/LockHolders.h"

namespace LockWaiters {

bool waitFor(const QString &path)
{
    return LockHolders::waitedFor(path);
}

} // namespace LockWaiters
