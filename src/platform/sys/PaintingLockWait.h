#pragma once

#include "platform/fs/LockWait.h"

#include <functional>

// A wait for another program's lock that keeps the windows painting: it
// passes as the program's other waits do (EventWait), trying the lock again
// at a short interval, so the user's commands wait for its end. Without a
// GUI application, or off its thread, it blocks as the plain wait does.
class PaintingLockWait : public LockWait
{
public:
    // How often the lock is tried again, in milliseconds.
    static constexpr int RetryInterval = 20;

    bool take(int file) override;
    bool take(int file, qint64 byte) override;

private:
    // Tries attempt until it does not find the lock held elsewhere.
    static bool until(const std::function<Attempt()> &attempt);
};
