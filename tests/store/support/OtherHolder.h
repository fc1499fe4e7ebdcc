#pragma once

#include <QString>
#include <sys/types.h>

// A second process of this test program holding a project as a second
// program on it would: it takes the lock when made, and then closes the
// project when asked, or ends without closing it.
class OtherHolder
{
public:
    OtherHolder(const QString &projectFile, const QString &program);
    // Ends the process if it still runs.
    ~OtherHolder();
    OtherHolder(const OtherHolder &) = delete;
    OtherHolder &operator=(const OtherHolder &) = delete;

    qint64 pid() const { return m_pid; }
    // Closes the project in that process, which then ends.
    void close();
    // Kills the process while it holds the project.
    void kill();

private:
    void reap();

    pid_t m_pid = -1;
    int m_ask = -1; // written to by this process, read by the holder
};
