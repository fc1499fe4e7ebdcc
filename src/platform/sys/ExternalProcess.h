#pragma once

#include <QString>
#include <QStringList>

// Runs an external program and waits for it with the event loop running,
// so windows repaint meanwhile. The program gets its arguments as a list,
// never through a shell, and no window of its own.
class ExternalProcess
{
public:
    struct Result
    {
        bool started = false;  // false when the program could not be started
        bool crashed = false;  // ended by a signal
        int exitCode = -1;     // the program's exit code when it ended normally
        QString output;        // standard output and standard error, interleaved
        QString errorString;   // why it did not start or crashed
    };

    // workingFolder empty: the current folder.
    static Result run(const QString &program, const QStringList &arguments, const QString &workingFolder = {});
};
