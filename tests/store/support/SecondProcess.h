#pragma once

#include "common/ChildAsUser.h"

#include <QByteArray>
#include <functional>
#include <sys/types.h>

// A second process of this test program doing one piece of work on a
// project, as a second program on it would. It waits to be started, runs
// work (as user, unless that is root, the way an ordinary user runs the
// programs), hands back what work answers and ends. work may say, through
// ready, that it got to a point the test waits for; it goes on when the
// test lets it go.
class SecondProcess
{
public:
    using Ready = std::function<void()>;
    using Work = std::function<QByteArray(const Ready &ready)>;

    explicit SecondProcess(const Work &work, const ChildAsUser::User &user = {});
    // Ends the process if it still runs.
    ~SecondProcess();
    SecondProcess(const SecondProcess &) = delete;
    SecondProcess &operator=(const SecondProcess &) = delete;

    void start();
    // The process, for signals (a stop, a continue).
    pid_t pid() const { return m_pid; }
    // Returns once work said it is ready (or the process ended).
    void waitReady();
    // Lets work go on from ready.
    void letGo();
    // Waits for the process to end; what work answered ("" when it failed
    // or its user could not be taken).
    QByteArray answer();

private:
    pid_t m_pid = -1;
    int m_start = -1;  // written to by this process
    int m_ready = -1;  // read by this process
    int m_answer = -1; // read by this process
};
