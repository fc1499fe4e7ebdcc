/*
 * Runs one external program per execute call, with standard output and standard error merged, and
 * waits for it through EventWait so windows keep painting. The QProcess lives on execute's stack;
 * m_process points at it only for the span of the wait, which is how cancel, called from a handler
 * during that wait, reaches the running program. The kill timer hangs off that same process
 * object.
 */
#include "platform/sys/ExternalProcess.h"

#include "platform/sys/EventWait.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

ExternalProcess::ExternalProcess(const QString &workingFolder)
    : m_workingFolder(workingFolder)
{
}

ExternalProcess::~ExternalProcess() = default;

void ExternalProcess::setEnvironment(const QString &name, const QString &value)
{
    // Names and values are stored as alternating entries; execute reads them two at a time.
    m_environment << name << value;
}

ExternalProcess::Result ExternalProcess::execute(const QString &program, const QStringList &arguments)
{
    Result result;
    if (m_cancelled) {
        result.cancelled = true;
        result.errorString = QStringLiteral("Cancelled");
        return result;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!m_workingFolder.isEmpty())
        process.setWorkingDirectory(m_workingFolder);
    if (!m_environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A name set twice takes its later value, since insert replaces an existing one.
        for (qsizetype i = 0; i + 1 < m_environment.size(); i += 2)
            environment.insert(m_environment.at(i), m_environment.at(i + 1));
        process.setProcessEnvironment(environment);
    }

    m_process = &process;
    // Read-only: the program's standard input is closed, it never waits on ours.
    process.start(program, arguments, QIODevice::ReadOnly);
    EventWait::until([&] { return process.state() == QProcess::NotRunning; }, m_input);
    m_process = nullptr;

    result.cancelled = m_cancelled;
    // A program that never started reports FailedToStart; its exit code then stays -1.
    result.started = process.error() != QProcess::FailedToStart;
    result.output = QString::fromLocal8Bit(process.readAll());
    if (!result.started) {
        result.errorString = process.errorString();
        return result;
    }
    // On a crash the exit code stays -1 and only the error string is filled.
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    if (result.crashed)
        result.errorString = process.errorString();
    else
        result.exitCode = process.exitCode();
    return result;
}

void ExternalProcess::cancel()
{
    m_cancelled = true;
    // With no run under way only the flag is set, so the next execute returns cancelled at once.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    // The timer dies with the process, so it never fires for a later run.
    QTimer::singleShot(CancelGraceMs, Qt::PreciseTimer, m_process.data(), [process = m_process] {
        if (process && process->state() != QProcess::NotRunning)
            process->kill();
    });
}

ExternalProcess::Result ExternalProcess::run(const QString &program, const QStringList &arguments,
                                             const QString &workingFolder)
{
    return ExternalProcess(workingFolder).execute(program, arguments);
}
