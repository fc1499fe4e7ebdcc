/*
 * Probes processes with signal 0 and lets a test swap in its own probe through a global pointer.
 */
#include "platform/sys/ProcessSignal.h"

#include <cerrno>
#include <csignal>

namespace {

ProcessSignal *installed = nullptr;

} // namespace

int ProcessSignal::probe(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 ? 0 : errno;
}

ProcessSignal &processSignal()
{
    static ProcessSignal plain;
    return installed ? *installed : plain;
}

void setProcessSignal(ProcessSignal *probe)
{
    installed = probe;
}
