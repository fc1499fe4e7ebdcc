#pragma once

#include "platform/fs/ByteLock.h"

#include <QString>

// The lock a change of several files of a project holds from before its
// journal is written until the journal is gone, and a recovery holds while
// it finishes or undoes a change cut short: the exclusive hold of the first
// byte of the project's live file (ProjectLock::livePathFor), which no
// write replaces and the system frees when its holder ends, on any
// computer. So a journal whose change lock can be taken is one nobody
// works on any more (hot), and one program at a time recovers it. This
// process takes it once per project at a time: a second hold is never
// waited for (it would wait for itself) and is not held. The live file
// goes with the last hold of any of its bytes.
class ChangeLock
{
public:
    // wait: wait while another program holds it, as the installed LockWait has it.
    ChangeLock(const QString &projectFile, bool wait);
    ~ChangeLock();
    ChangeLock(const ChangeLock &) = delete;
    ChangeLock &operator=(const ChangeLock &) = delete;

    // Held; also where the system has no such locks (nobody holds it then).
    bool held() const { return m_held; }
    // Not held because the live file is no regular file: why, naming it and
    // saying what to do; "" else.
    QString unusable() const;
    // Whether this process holds the change lock of projectFile.
    static bool heldHere(const QString &projectFile);

private:
    QString m_project;
    QString m_key;
    ByteLock m_lock;
    bool m_held = false;
};
