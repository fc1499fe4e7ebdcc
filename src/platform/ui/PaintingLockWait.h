#pragma once

#include "platform/fs/LockWait.h"

// A wait for another program's lock that keeps the windows painting: it
// passes as the program's other waits do (EventWait), trying the lock again
// at a short interval, so the user's commands wait for its end. A wait
// longer than a moment shows who holds the file (LockWaitNotice) and, inside
// a command, offers Cancel, which ends the command (WaitCancelled). Without
// a GUI application, or off its thread, it blocks as the plain wait does.
class PaintingLockWait : public LockWait
{
public:
    // How often the lock is tried again, in milliseconds.
    static constexpr int RetryInterval = 20;
    // How long the wait goes on before the user is told, in milliseconds.
    static constexpr int NoticeAfter = 1000;

    bool take(int file, const QString &path) override;
};
