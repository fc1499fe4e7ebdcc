#include "platform/sys/ExternalProcess.h"

#include <QEventLoop>
#include <QProcess>

ExternalProcess::Result ExternalProcess::run(const QString &program, const QStringList &arguments,
                                             const QString &workingFolder)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    // Read-only: the program's standard input is closed, it never waits on ours.
    process.start(program, arguments, QIODevice::ReadOnly);
    if (process.state() != QProcess::NotRunning)
        loop.exec();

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
