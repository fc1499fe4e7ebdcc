/*
 * While installed as the process-signal hook, it answers EPERM for the one pid given.
 */
#include "common/OtherUsersProcess.h"

#include <cerrno>

OtherUsersProcess::OtherUsersProcess(qint64 pid)
    : m_pid(pid)
{
    setProcessSignal(this);
}

OtherUsersProcess::~OtherUsersProcess()
{
    setProcessSignal(nullptr);
}

int OtherUsersProcess::probe(qint64 pid)
{
    return pid == m_pid ? EPERM : ProcessSignal::probe(pid);
}
