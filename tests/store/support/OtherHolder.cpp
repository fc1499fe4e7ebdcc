#include "OtherHolder.h"

#include "store/ProjectLock.h"

#include <QThreadPool>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

OtherHolder::OtherHolder(const QString &projectFile, const QString &program)
{
    int ask[2];
    int told[2];
    if (::pipe(ask) != 0 || ::pipe(told) != 0)
        return;
    // A fork copies only this thread: the pool's threads are ended first.
    QThreadPool::globalInstance()->waitForDone();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(ask[1]);
        ::close(told[0]);
        ProjectLock::take(projectFile, program);
        char byte = 't';
        (void)!::write(told[1], &byte, 1);
        // Closes only when asked: a pipe closed unasked means the test went.
        if (::read(ask[0], &byte, 1) == 1)
            ProjectLock::release(projectFile);
        ::_exit(0);
    }
    ::close(ask[0]);
    ::close(told[1]);
    m_ask = ask[1];
    // Returns once the holder has taken the project (or ended).
    char byte;
    (void)!::read(told[0], &byte, 1);
    ::close(told[0]);
}

OtherHolder::~OtherHolder()
{
    kill();
}

void OtherHolder::close()
{
    const char byte = 'c';
    if (m_ask >= 0)
        (void)!::write(m_ask, &byte, 1);
    reap();
}

void OtherHolder::kill()
{
    if (m_pid > 0)
        ::kill(m_pid, SIGKILL);
    reap();
}

void OtherHolder::reap()
{
    if (m_ask >= 0)
        ::close(m_ask);
    m_ask = -1;
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
