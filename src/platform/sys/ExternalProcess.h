#pragma once

#include "platform/sys/EventWait.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QProcess;

// Runs an external program and waits for it through the program's wait
// guard (EventWait), so windows repaint meanwhile. The program gets its
// arguments as a list, never through a shell, and no window of its own. A
// handler run during the wait may cancel the run.
class ExternalProcess
{
public:
    struct Result
    {
        bool started = false;   // false when the program could not be started
        bool crashed = false;   // ended by a signal
        bool cancelled = false; // cancel() was called before the run ended
        int exitCode = -1;      // the program's exit code when it ended normally
        QString output;         // standard output and standard error, interleaved
        QString errorString;    // why it did not start or crashed
    };

    // How long a cancelled program may take to end before it is killed.
    static constexpr int CancelGraceMs = 3000;

    // workingFolder empty: the current folder.
    explicit ExternalProcess(const QString &workingFolder = {});
    ~ExternalProcess();
    ExternalProcess(const ExternalProcess &) = delete;
    ExternalProcess &operator=(const ExternalProcess &) = delete;

    // Sets a variable for the program on top of this program's environment.
    void setEnvironment(const QString &name, const QString &value);
    // Held by default; a run shown in a modal window with its own Cancel
    // lets the user's input reach that window.
    void setInput(EventWait::Input input) { m_input = input; }
    // Starts program and returns when it has ended. A cancelled object starts nothing.
    Result execute(const QString &program, const QStringList &arguments);
    // Asks the running program to end, and kills it when it has not ended
    // after CancelGraceMs; a later execute starts nothing.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    static Result run(const QString &program, const QStringList &arguments, const QString &workingFolder = {});

private:
    QString m_workingFolder;
    QStringList m_environment;
    QPointer<QProcess> m_process;
    bool m_cancelled = false;
    EventWait::Input m_input = EventWait::Input::Held;
};
