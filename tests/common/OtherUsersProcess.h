#pragma once

#include "platform/sys/ProcessSignal.h"

// While the object lives, the system answers for one process as it does for
// a running process of another user (EPERM), whatever that process is; every
// other process is asked about as usual.
class OtherUsersProcess : public ProcessSignal
{
public:
    explicit OtherUsersProcess(qint64 pid);
    ~OtherUsersProcess() override;
    OtherUsersProcess(const OtherUsersProcess &) = delete;
    OtherUsersProcess &operator=(const OtherUsersProcess &) = delete;

    int probe(qint64 pid) override;

private:
    qint64 m_pid;
};
