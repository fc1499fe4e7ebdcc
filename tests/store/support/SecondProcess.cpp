/*
 * Runs a piece of test work in a forked child of the test program and coordinates it with the
 * parent through three pipes. The parent writes one byte on the start pipe to begin and, later,
 * another to let the child go past its ready point. The child writes one byte on the ready pipe
 * when work calls ready, then streams work's answer back on the answer pipe and exits. answer()
 * drains that pipe to end-of-file and reaps the child; the destructor kills and reaps any child
 * that has not been reaped and closes the parent's pipe ends.
 */
#include "SecondProcess.h"

#include <QThreadPool>
#include <csignal>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Loops because write may accept fewer bytes than asked. It stops on an error or a zero-byte
// write, and the answer the parent reads then ends early.
void writeAllTo(int file, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return;
        done += written;
    }
}

// Groups first: only root may set them, and the ids last, for good.
bool becomeUser(const ChildAsUser::User &user)
{
    // A uid of 0 keeps the child's current identity and groups.
    if (user.uid == 0)
        return true;
    const std::vector<gid_t> groups(user.groups.cbegin(), user.groups.cend());
    // setgroups and setgid need privileges that setuid gives up, so the uid is changed last. The
    // && chain stops at the first failing call and returns false.
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

} // namespace

SecondProcess::SecondProcess(const Work &work, const ChildAsUser::User &user)
{
    // In each pair, [0] is the read end and [1] the write end. start carries bytes from parent to
    // child; ready and answer carry them from child to parent. If a pipe call fails, m_pid and the
    // ends stay -1, so answer returns an empty array and the destructor signals nothing.
    int start[2];
    int ready[2];
    int answer[2];
    if (::pipe(start) != 0 || ::pipe(ready) != 0 || ::pipe(answer) != 0)
        return;
    // A fork copies only this thread: the pool's threads are ended first.
    QThreadPool::globalInstance()->waitForDone();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(start[1]);
        ::close(ready[0]);
        ::close(answer[0]);
        char byte = 0;
        // Nothing runs until the parent's start(). If the start pipe closes first, or the user
        // can't be taken, the child exits with an empty answer.
        if (::read(start[0], &byte, 1) == 1 && becomeUser(user)) {
            // The ready callback sends one byte to the parent, then blocks on the start pipe for a
            // second byte, which letGo writes.
            const QByteArray said = work([&] {
                const char told = 'r';
                char go = 0;
                (void)!::write(ready[1], &told, 1);
                (void)!::read(start[0], &go, 1);
            });
            writeAllTo(answer[1], said);
        }
        ::_exit(0);
    }
    ::close(start[0]);
    ::close(ready[1]);
    ::close(answer[1]);
    // The parent keeps only start's write end and the read ends of ready and answer. Because it
    // closed the child's ends, its reads see end-of-file once the child exits.
    m_start = start[1];
    m_ready = ready[0];
    m_answer = answer[0];
}

SecondProcess::~SecondProcess()
{
    // A child already reaped by answer() has m_pid -1 and is left alone.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (int file : {m_start, m_ready, m_answer})
        if (file >= 0)
            ::close(file);
}

void SecondProcess::start()
{
    const char byte = 's';
    (void)!::write(m_start, &byte, 1);
}

// The child waits for its second byte on the same start pipe, so letting go is one more start
// byte.
void SecondProcess::letGo()
{
    start();
}

void SecondProcess::waitReady()
{
    char byte;
    (void)!::read(m_ready, &byte, 1);
}

QByteArray SecondProcess::answer()
{
    QByteArray said;
    char buffer[4096];
    // Reads until end-of-file, which comes when the child closes its write end or exits, then
    // reaps it. Setting m_pid to -1 keeps the destructor from signalling a reaped pid.
    for (ssize_t got; (got = ::read(m_answer, buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    return said;
}
