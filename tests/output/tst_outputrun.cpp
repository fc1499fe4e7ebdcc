// The output run as one object from OK to its last line, through the output
// dialog with the real Saxon: nothing that reaches the dialog meanwhile
// starts a second run or ends the first; the running step shows its tool and
// time; a failed step shows the tool's own last words; a value out of range
// is named with its field.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "output/OutputRun.h"
#include "platform/sys/ProgramProfile.h"
#include "store/cConfigFile.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/SampleProject.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ExternalProcess::Result)

namespace {

const QString Uncompleted = u"English language includes"_s;

// The help compiler the runs use: a script of text.
bool useCompiler(const QString &folder, const QByteArray &text)
{
    const QString script = folder + u"/compiler"_s;
    if (!TestSupport::writeAll(script, text)
        || !QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    cConfigFile settings;
    if (!settings.Load(ProgramProfile::author().settingsPath()))
        return false;
    settings.setHHWFile(script);
    return true;
}

// A help compiler that takes its time, talks, and makes no help file.
bool useSlowTalkingCompiler(const QString &folder)
{
    QByteArray text = "#!/bin/sh\nsleep 2\n";
    for (int line = 1; line <= 15; ++line)
        text += "echo 'compiler line " + QByteArray::number(line) + "'\n";
    text += "echo\nprintf '\\tat org.example.Compiler.main(Compiler.java:3)\\n'\nexit 1\n";
    return useCompiler(folder, text);
}

// A java in front of the real one: the run whose output file ("-o" or
// "-pdf") ends in suffix says all went well and leaves that file empty, or
// none; every other run is the real java's. The folder holding it.
QString fakeJava(const QString &folder, const QString &suffix, bool empty)
{
    const QString real = QStandardPaths::findExecutable(u"java"_s);
    const QByteArray script = "#!/bin/sh\n"
                              "target=\nprevious=\n"
                              "for argument in \"$@\"; do\n"
                              "  case \"$previous\" in -o|-pdf) target=\"$argument\" ;; esac\n"
                              "  previous=\"$argument\"\n"
                              "done\n"
                              "case \"$target\" in *'" + suffix.toUtf8() + "') "
                              + (empty ? ": > \"$target\"" : "rm -f \"$target\"") + "; exit 0 ;; esac\n"
                              "exec '" + QFile::encodeName(real) + "' \"$@\"\n";
    const QString java = folder + u"/java"_s;
    if (real.isEmpty() || !QDir().mkpath(folder) || !TestSupport::writeAll(java, script)
        || !QFile::setPermissions(java, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return folder;
}

} // namespace

class tst_OutputRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void oneRunAtATime_data();
    void oneRunAtATime();
    void failedStepShowsToolAndTime();
    void lastLines_data();
    void lastLines();
    void toolJudged_data();
    void toolJudged();
    void overflowNamesItsField();
    void wholeFilesOnly_data();
    void wholeFilesOnly();

private:
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_projectFile;
};

void tst_OutputRun::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
}

void tst_OutputRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_projectFile = SampleProject::copy(m_dir->path());
    QVERIFY(!m_projectFile.isEmpty());
}

// Pressed while Saxon makes the DocBook: the hidden OK clicked, Enter to the
// dialog, a click reaching Close.
void tst_OutputRun::oneRunAtATime_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("OK") << u"OK"_s;
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("Close") << u"Close"_s;
}

void tst_OutputRun::oneRunAtATime()
{
    QFETCH(QString, press);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    bool pressed = false;
    run.whenLogged(u"SAXON: Transforming Vellumor XML to DocBook XML"_s, [&] {
        pressed = true;
        if (press == u"OK") {
            run.control<QPushButton>("cmdOK")->click();
        } else if (press == u"Enter") {
            QWidget *focus = run.form().focusWidget();
            QTest::keyClick(focus ? focus : &run.form(), Qt::Key_Return);
        } else {
            Q_EMIT run.control<QPushButton>("cmdClose")->clicked();
        }
    });
    run.run(u"English"_s, OutputKind::HTML);
    QVERIFY(pressed);
    const QStringList log = run.log();
    QVERIFY2(OutputChecks::endsAsDone(log, run.folder() + u"output/html/book_en.html"_s), qPrintable(log.join(u'\n')));
    QCOMPARE(log.count(u"SAXON: Transforming Vellumor XML to DocBook XML..."_s), 1);
    QCOMPARE(log.count(u"Done."_s), 1);
    QVERIFY(!run.logIsRed());
    QVERIFY(run.form().isVisible());
    QVERIFY(run.closeEnabled());
    // The question before the run alone: nothing asked to cancel it.
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(dialogs.messages().first().startsWith(Uncompleted));
}

// While a tool runs, the dialog names it with the time it has run; when its
// step fails, the tool's last lines stand before the step's red line,
// without blank lines and stack frames, and then its exit status.
void tst_OutputRun::failedStepShowsToolAndTime()
{
    QVERIFY(useSlowTalkingCompiler(m_dir->path()));
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.watchRunningLabel();
    run.run(u"English"_s, OutputKind::HTMLHelp);
    const QStringList shown = run.runningLabelTexts();
    for (const QString &text : {u"SAXON is running... 00:00"_s, u"HH WORKSHOP is running... 00:00"_s,
                                u"HH WORKSHOP is running... 00:01"_s})
        QVERIFY2(shown.contains(text), qPrintable(shown.join(u" | "_s) + u'\n' + run.log().join(u'\n')));
    QCOMPARE(run.control<QLabel>("lblRunning")->text(), QString());

    const QStringList log = run.log();
    QStringList said;
    for (int line = 6; line <= 15; ++line)
        said << u"    compiler line %1"_s.arg(line);
    // Its exit status follows, as the error it is.
    QCOMPARE(log.mid(log.size() - 12),
             said << u"    HH WORKSHOP: exit status 1"_s << u"HH WORKSHOP: HTML Help was not created!!!"_s);
    QVERIFY(run.logIsRed());
}

void tst_OutputRun::lastLines_data()
{
    QTest::addColumn<ExternalProcess::Result>("result");
    QTest::addColumn<QStringList>("lines");
    ExternalProcess::Result notStarted;
    notStarted.errorString = u"execve: No such file or directory"_s;
    QTest::newRow("not started") << notStarted << QStringList{u"java: execve: No such file or directory"_s};
    ExternalProcess::Result trace;
    trace.started = true;
    trace.exitCode = 1;
    trace.output = u"SEVERE: Exception\r\norg.apache.fop.apps.FOPException: no page\n\tat org.apache.fop.A.b(A.java:1)\n"
                   "  at org.apache.fop.C.d(C.java:2)\nCaused by: java.io.IOException: gone\n\t... 12 more\n\n"_s;
    QTest::newRow("stack frames and blanks left out")
        << trace
        << QStringList{u"SEVERE: Exception"_s, u"org.apache.fop.apps.FOPException: no page"_s,
                       u"Caused by: java.io.IOException: gone"_s};
    ExternalProcess::Result talkative;
    talkative.started = true;
    QStringList last;
    for (int line = 1; line <= 25; ++line) {
        talkative.output += u"line %1\n"_s.arg(line);
        if (line > 25 - OutputRun::ToolLines)
            last << u"line %1"_s.arg(line);
    }
    QTest::newRow("the last lines") << talkative << last;
    ExternalProcess::Result crashed;
    crashed.started = true;
    crashed.crashed = true;
    crashed.output = u"half done\n"_s;
    crashed.errorString = u"Process crashed"_s;
    QTest::newRow("crashed") << crashed << QStringList{u"half done"_s, u"java: Process crashed"_s};
}

void tst_OutputRun::lastLines()
{
    QFETCH(ExternalProcess::Result, result);
    QFETCH(QStringList, lines);
    QCOMPARE(OutputRun::lastLines(u"java"_s, result), lines);
}

// A tool succeeded only when it ended with exit status 0 and said no error,
// whatever files it made.
void tst_OutputRun::toolJudged_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("quiet") << 0 << QString() << QStringList{};
    QTest::newRow("notes and warnings") << 0 << u"Note: Index items:106\nWARNING: Font \"Symbol,normal,700\" not found\n"_s
                                        << QStringList{};
    QTest::newRow("compiler: a page it cannot read")
        << 0 << u"Adding ch01.html\nError: Html parsing ch01.html, failed with a DOM error: EDOMError\n"_s
        << QStringList{u"Error: Html parsing ch01.html, failed with a DOM error: EDOMError"_s};
    QTest::newRow("compiler: an anchor not defined")
        << 0 << u"Error: Anchor ch01s02.html#d0e57 undefined; first use Site Map for starting\n"_s
        << QStringList{u"Error: Anchor ch01s02.html#d0e57 undefined; first use Site Map for starting"_s};
    QTest::newRow("Saxon") << 2 << u"Error at xsl:template on line 3 of file:/x.xsl:\n  no such template\n"_s
                           << QStringList{u"Error at xsl:template on line 3 of file:/x.xsl:"_s};
    QTest::newRow("FOP") << 1 << u"Dec 14, 2026 1:00:00 PM org.apache.fop.cli.Main startFOP\nSEVERE: Exception\n"_s
                         << QStringList{u"SEVERE: Exception"_s};
    QTest::newRow("exit status alone") << 3 << u"done\n"_s << QStringList{};
    QTest::newRow("a word inside a line") << 0 << u"Adding ErrorPage.html\nno Error here\n"_s << QStringList{};
}

void tst_OutputRun::toolJudged()
{
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QStringList, errors);
    ExternalProcess::Result result;
    result.started = true;
    result.exitCode = exitCode;
    result.output = output;
    QCOMPARE(OutputRun::errorLines(output), errors);
    QCOMPARE(OutputRun::succeeded(result), exitCode == 0 && errors.isEmpty());
    result.crashed = true;
    QVERIFY(!OutputRun::succeeded(result));
}

// The layer is built after the DocBook step; its failure names the field.
void tst_OutputRun::overflowNamesItsField()
{
    QVERIFY(OutputDialogRun::setProperties(
        [](OutputSettings &properties) { properties.setComboText(OutputControls::Control::cmbBodySize, OutputKind::HTML, u"40000"_s); }));
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::HTML);
    QVERIFY(OutputDialogRun::setProperties([](OutputSettings &) {}));
    const QStringList log = run.log();
    QCOMPARE(log.mid(log.size() - 3),
             (QStringList{QString(), u"Unexpected error occured! Output may not be created!"_s,
                          u"Size of \"Body\" on the \"HTML\" tab: \"40000\" is out of range (-32768 to 32767)!"_s}));
    QVERIFY(run.logIsRed());
    QVERIFY(run.closeEnabled());
}

// A tool that exits 0 but leaves its file empty or missing has failed: the
// file is named with why, just before the step's red line.
void tst_OutputRun::wholeFilesOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fake"); // the fake java's file suffix; "" the help compiler
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("file"); // relative to the project folder
    QTest::addColumn<QString>("line");
    QTest::newRow("Saxon, no DocBook document")
        << int(OutputKind::HTML) << u"temp/vellumor.xml"_s << false << u"temp/vellumor.xml: No such file or directory"_s
        << u"SAXON: DocBook XML document was not created !!!"_s;
    QTest::newRow("Saxon, an empty page") << int(OutputKind::HTML) << u"temp/vellumor.fo"_s << true
                                          << u"temp/vellumor.fo: the file is empty"_s << u"SAXON: HTML file was not created!!!"_s;
    QTest::newRow("FOP, an empty PDF") << int(OutputKind::PDF) << u"/vellumor.pdf"_s << true
                                       << u"vellumor.pdf: the file is empty"_s << u"FOP: PDF document was not created!!!"_s;
    QTest::newRow("help compiler, no help file") << int(OutputKind::HTMLHelp) << QString() << false
                                                 << u"htmlhelp.chm: No such file or directory"_s
                                                 << u"HH WORKSHOP: HTML Help was not created!!!"_s;
}

void tst_OutputRun::wholeFilesOnly()
{
    QFETCH(int, kind);
    QFETCH(QString, fake);
    QFETCH(bool, empty);
    QFETCH(QString, file);
    QFETCH(QString, line);
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    if (fake.isEmpty()) {
        // A help compiler that says all went well and makes no help file.
        QVERIFY(useCompiler(m_dir->path(), "#!/bin/sh\nexit 0\n"));
    } else {
        const QString tools = fakeJava(m_dir->filePath(u"tools"_s), fake, empty);
        QVERIFY(!tools.isEmpty());
        qputenv("PATH", QFile::encodeName(tools) + ':' + path);
    }
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, kind);
    const QStringList log = run.log();
    QCOMPARE(log.mid(log.size() - 2), (QStringList{u"    "_s + run.folder() + file, line}));
    QVERIFY(run.logIsRed());
    QVERIFY(!run.showResultEnabled());
    for (const QString &scratch : {u"temp"_s, u"vellumor.pdf"_s, u"htmlhelp.chm"_s})
        QVERIFY2(!QFileInfo::exists(run.folder() + scratch), qPrintable(scratch));
    QVERIFY(!QFileInfo::exists(run.folder() + u"output/book_en.pdf"_s));
    QVERIFY(!QFileInfo::exists(run.folder() + u"output/html/book_en.html"_s));
}

QTEST_MAIN(tst_OutputRun)
#include "tst_outputrun.moc"
