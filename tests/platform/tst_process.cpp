/*
 * Tests ExternalProcess, which runs a program from an argument list and waits for it, returning a
 * Result with started, crashed, cancelled, exitCode, output and errorString. The static run takes
 * an optional working folder, while an ExternalProcess object can also take a folder, added
 * environment variables and a cancel request. The tests check that no shell reads the arguments,
 * that events keep being handled during the wait, and that a cancelled program is ended, or killed
 * once the grace period runs out.
 */
#include "platform/sys/ExternalProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_Process : public QObject
{
    Q_OBJECT

private slots:
    void returnsExitCode_data();
    void returnsExitCode();
    void passesArgumentsWithoutShell();
    void runsInWorkingFolder();
    void reportsProgramThatCannotStart();
    void reportsCrash();
    void keepsEventLoopRunning();
    void waitFromQueuedCallRunsCallsQueuedBehind();
    void cancelEndsTheProgram_data();
    void cancelEndsTheProgram();
    void cancelledObjectStartsNothing();
    void environmentReachesTheProgram();
};

void tst_Process::returnsExitCode_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::newRow("success") << "/bin/echo" << QStringList{QStringLiteral("done")} << 0 << "done\n";
    QTest::newRow("failure") << "/bin/false" << QStringList() << 1 << "";
    // The shell writes only to its error stream and exits with 3, so the expected "oops\n" shows
    // that output also holds error output.
    QTest::newRow("exit code and error output") << "/bin/sh" << QStringList{QStringLiteral("-c"), QStringLiteral("echo oops >&2; exit 3")} << 3 << "oops\n";
}

void tst_Process::returnsExitCode()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    const ExternalProcess::Result result = ExternalProcess::run(program, arguments);
    QVERIFY(result.started);
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.output, output);
}

void tst_Process::passesArgumentsWithoutShell()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("touched"));
    // Each argument holds something a shell would act on: a space, a variable, quotes, a command
    // separator and a backquoted command. The last two would create the marker if a shell ran
    // them.
    const QStringList arguments{QStringLiteral("a b"), QStringLiteral("$HOME"), QStringLiteral("\"q\""), QStringLiteral("; touch ") + marker, QStringLiteral("`touch ") + marker + QStringLiteral("`")};
    // printf repeats its format once for each argument, so each argument lands in its own
    // brackets: "a b" gives "[a b]", not "[a]" and "[b]".
    const ExternalProcess::Result result = ExternalProcess::run(QStringLiteral("/usr/bin/printf"), {QStringLiteral("[%s]\\n"), arguments[0], arguments[1],
                                                                                    arguments[2], arguments[3], arguments[4]});
    QCOMPARE(result.exitCode, 0);
    QString expected;
    for (const QString &argument : arguments)
        expected += QStringLiteral("[") + argument + QStringLiteral("]\n");
    QCOMPARE(result.output, expected);
    // The missing marker shows that neither the separator nor the backquotes ran a command.
    QVERIFY(!QFile::exists(marker));
}

void tst_Process::runsInWorkingFolder()
{
    QTemporaryDir folder;
    const ExternalProcess::Result result = ExternalProcess::run(QStringLiteral("/bin/pwd"), {}, folder.path());
    QCOMPARE(result.exitCode, 0);
    // Both sides are made canonical so that a temporary folder reached through a symbolic link
    // still compares equal. trimmed drops the newline pwd prints.
    QCOMPARE(QDir(result.output.trimmed()).canonicalPath(), QDir(folder.path()).canonicalPath());
}

void tst_Process::reportsProgramThatCannotStart()
{
    const ExternalProcess::Result result = ExternalProcess::run(QStringLiteral("/nonexistent/chmcmd"), {QStringLiteral("book.hhp")});
    QVERIFY(!result.started);
    QVERIFY(!result.errorString.isEmpty());
    // A program that never started reports -1 as its exit code.
    QCOMPARE(result.exitCode, -1);
}

void tst_Process::reportsCrash()
{
    // The shell kills itself with signal 9, so it never exits normally. That counts as a crash,
    // with exit code -1.
    const ExternalProcess::Result result = ExternalProcess::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")});
    QVERIFY(result.started);
    QVERIFY(result.crashed);
    QCOMPARE(result.exitCode, -1);
}

void tst_Process::keepsEventLoopRunning()
{
    bool ranMeanwhile = false;
    // A zero-delay timer can fire only if run handles events while it waits. The 0.3 s sleep gives
    // it that chance.
    QTimer::singleShot(0, this, [&] { ranMeanwhile = true; });
    const ExternalProcess::Result result = ExternalProcess::run(QStringLiteral("/bin/sleep"), {QStringLiteral("0.3")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(ranMeanwhile);
}

// A command started from a queued call (a menu command, say) runs the program;
// calls queued behind it still run during the wait. The program ends with 0 as
// soon as the later call has made its file, with 1 if that never happens.
void tst_Process::waitFromQueuedCallRunsCallsQueuedBehind()
{
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("marker"));
    const QString script = QStringLiteral("for i in $(seq 1000); do [ -e \"$1\" ] && exit 0; sleep 0.01; done; exit 1");
    ExternalProcess::Result result;
    bool waited = false;
    QTimer::singleShot(0, this, [&] {
        result = ExternalProcess::run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), marker});
        waited = true;
    });
    // Both timers are queued at zero in this order, so this one fires only while the first call
    // waits inside run. If it never fires, the script gives up after about 1000 × 0.01 s ≈ 10 s.
    QTimer::singleShot(0, this, [&] { QFile(marker).open(QIODevice::WriteOnly); });
    // The 30 s limit leaves room above the script's own limit of about 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(waited, 30000);
    QCOMPARE(result.exitCode, 0);
}

// Cancelled from a handler of the wait: a program that ends on request ends
// at once; one that ignores the request is killed after the grace period.
void tst_Process::cancelEndsTheProgram_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("atLeastMs");
    // exec makes sleep the started process itself, so no shell stands between it and the request.
    QTest::newRow("ends on request") << QStringLiteral("exec sleep 30") << 0;
    // Ignoring TERM leaves only the kill after the grace period, so that period is the least time
    // expected.
    QTest::newRow("ignores the request") << QStringLiteral("trap '' TERM; while :; do sleep 0.05; done")
                                         << ExternalProcess::CancelGraceMs;
}

void tst_Process::cancelEndsTheProgram()
{
    QFETCH(QString, script);
    QFETCH(int, atLeastMs);
    ExternalProcess process;
    QElapsedTimer clock;
    // The cancel fires during execute's wait. The clock measures from the cancel, not from the
    // start.
    QTimer::singleShot(300, this, [&] {
        clock.start();
        process.cancel();
    });
    const ExternalProcess::Result result = process.execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(result.started);
    QVERIFY(result.cancelled);
    // A cancelled program is reported as crashed as well as cancelled.
    QVERIFY(result.crashed);
    QVERIFY(clock.elapsed() >= atLeastMs);
    QVERIFY(clock.elapsed() < atLeastMs + 10000);
    QVERIFY(process.isCancelled());
}

void tst_Process::cancelledObjectStartsNothing()
{
    QTemporaryDir folder;
    ExternalProcess process(folder.path());
    // Cancelling before execute is enough to stop the start.
    process.cancel();
    const ExternalProcess::Result result = process.execute(QStringLiteral("/usr/bin/touch"), {QStringLiteral("made")});
    QVERIFY(!result.started);
    QVERIFY(result.cancelled);
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("made"))));
}

// Variables set for the program are added to ours; the rest is inherited.
void tst_Process::environmentReachesTheProgram()
{
    // Set in the test's own environment, so the program can get it only by inheriting it.
    qputenv("VELLUMOR_INHERITED", "kept");
    ExternalProcess process;
    process.setEnvironment(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const ExternalProcess::Result result = process.execute(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo \"$LC_ALL $VELLUMOR_INHERITED\"")});
    QCOMPARE(result.output, QStringLiteral("C.UTF-8 kept\n"));
}

QTEST_GUILESS_MAIN(tst_Process)
#include "tst_process.moc"
