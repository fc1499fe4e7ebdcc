/*
 * Runs the other program of shared-project tests in its own process, optionally as the user
 * nobody, and collects its result. handToNobody prepares the folder and a home inside it. start
 * launches the executable, wrapped by ChildAsUser when a home is given. finished waits with the
 * event loop running.
 */
#include "support/OtherProgram.h"

#include "support/MainWindowFixture.h"
#include "common/ChildAsUser.h"
#include "common/TestSupport.h"

#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

namespace OtherProgram {

QString handToNobody(const MainWindowFixture &fixture)
{
    const QString folder = QFileInfo(fixture.projectFile()).absolutePath();
    const QString home = folder + QStringLiteral("/home");
    const ChildAsUser::User nobody = ChildAsUser::nobody();
    // The folder gets mode 0755 first. Each step runs only when the previous one succeeded, and
    // any failure yields the empty home.
    const bool handed = ::chmod(QFile::encodeName(folder).constData(), 0755) == 0 && ChildAsUser::handTo(folder, nobody)
        && ChildAsUser::makeHome(home, nobody);
    return handed ? home : QString();
}

std::unique_ptr<QProcess> start(const QString &executable, QStringList arguments, const QString &home)
{
    arguments.prepend(executable);
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!home.isEmpty()) {
        process->setProcessEnvironment(ChildAsUser::environmentIn(home));
        // The executable is placed in front first so that commandAs can wrap the whole command
        // line; takeFirst then splits off whatever program comes first.
        arguments = ChildAsUser::commandAs(ChildAsUser::nobody(), arguments);
    }
    process->start(arguments.takeFirst(), arguments);
    return process;
}

Run finished(QProcess &process)
{
    Run run;
    if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, TestSupport::ChildLimit))
        return run;
    // A crash counts as -1; output is split into lines with empty ones dropped.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.messages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

} // namespace OtherProgram
