#include "platform/sys/ExternalProcess.h"

#include "platform/sys/EventWait.h"

#include <QProcess>

ExternalProcess::Result ExternalProcess::run(const QString &program, const QStringList &arguments,
                                             const QString &workingFolder)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);

    // Read-only: the program's standard input is closed, it never waits on ours.
    process.start(program, arguments, QIODevice::ReadOnly);
    EventWait::until([&] { return process.state() == QProcess::NotRunning; });

    result.started = process.error() != QProcess::FailedToStart;
    result.output = QString::fromLocal8Bit(process.readAll());
    if (!result.started) {
        result.errorString = process.errorString();
        return result;
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    if (result.crashed)
        result.errorString = process.errorString();
    else
        result.exitCode = process.exitCode();
    return result;
}
