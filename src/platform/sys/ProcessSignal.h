#pragma once

#include <QtGlobal>

// Asks the system whether a process of this computer can be signalled
// (kill with signal 0): the one way to tell a process that has ended from
// one that runs, under any user. A test installs its own to answer as a
// process of another user would, calling this one for any other.
class ProcessSignal
{
public:
    virtual ~ProcessSignal() = default;

    // 0 when the process could be signalled, else the system's error
    // number (ESRCH: no such process; EPERM: it runs, under another user).
    virtual int probe(qint64 pid);
};

// The installed probe.
ProcessSignal &processSignal();
// Installs a probe (not owned); nullptr brings back the plain one.
void setProcessSignal(ProcessSignal *probe);
