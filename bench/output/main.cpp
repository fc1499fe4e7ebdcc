// Each output run kind on the sample project through the output dialog:
// the run's own time outside the tools (wall time less the time spent
// waiting for Saxon, FOP and the help compiler) against the tools' time in
// the same runs.
#include "common/ScriptedDialogs.h"
#include "common/Turns.h"
#include "output/OutputKind.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int Rounds = 3;
constexpr double Target = 0.10;

struct Times
{
    QList<double> outside;
    QList<double> tools;
};

// One run of the kind on a fresh copy of the sample: the run's time outside the tools and inside them, in ms.
std::pair<double, double> runOnce(int kind)
{
    QTemporaryDir dir;
    const QString projectFile = SampleProject::copy(dir.path());
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(projectFile);
    QElapsedTimer clock;
    clock.start();
    run.run(QStringLiteral("English"), kind);
    const double wall = double(clock.nsecsElapsed()) / 1e6;
    if (run.form().resultPath().isEmpty())
        qFatal("the run made nothing:\n%s", qPrintable(run.log().join(QLatin1Char('\n'))));
    const double tools = std::chrono::duration<double, std::milli>(run.form().toolTime()).count();
    return {wall - tools, tools};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("VELLUMOR_PROGRAM_DIR"))
        qputenv("VELLUMOR_PROGRAM_DIR", VELLUMOR_BUILD_PROGRAM_DIR);

    // The first PDF run sets up FOP's fonts once; it is not measured.
    runOnce(OutputKind::PDF);
    QList<Times> times(OutputKind::Count);
    for (int round = 0; round < Rounds; ++round) {
        for (int kind = 0; kind < OutputKind::Count; ++kind) {
            const auto [outside, tools] = runOnce(kind);
            times[kind].outside << outside;
            times[kind].tools << tools;
        }
    }
    QTextStream out(stdout);
    out << "Output runs on the sample, " << Rounds << " rounds; our time outside the tools against the tools' time\n";
    for (int kind = 0; kind < OutputKind::Count; ++kind) {
        const QString name = OutputKind::runKind(kind);
        out << Turns::line(name + QStringLiteral(": the tools"), Turns::figures(times[kind].tools)) << '\n'
            << Turns::line(name + QStringLiteral(": ours outside them"), Turns::figures(times[kind].outside),
                           Turns::figures(times[kind].tools), Target)
            << '\n';
    }
    return 0;
}
