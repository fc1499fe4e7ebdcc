// The output run as one object from OK to its last line, through the output
// dialog with the real Saxon: nothing that reaches the dialog meanwhile
// starts a second run or ends the first; the running step shows its tool and
// time; a failed step shows the tool's own last words; a value out of range
// is named with its field.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "output/FopHeap.h"
#include "output/OutputRun.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/xml/XmlDocument.h"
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

// What the fake java does in place of the run it takes.
const QMap<QString, QByteArray> FakeRuns{
    // Says all went well and leaves its file empty, or none, or a folder in its place.
    {u"empty"_s, ": > \"$target\"; exit 0"},
    {u"none"_s, "rm -f \"$target\"; exit 0"},
    {u"folder"_s, "rm -f \"$target\"; mkdir \"$target\"; exit 0"},
    // Java's last words when the heap is full, in their forms: the heap is
    // used up, or the collector runs all the time; FOP passes the message on.
    {u"out of memory"_s, "echo 'Exception in thread \"main\" java.lang.OutOfMemoryError: Java heap space' >&2; exit 1"},
    {u"collector overhead"_s,
     "echo 'Exception in thread \"main\" java.lang.OutOfMemoryError: GC overhead limit exceeded' >&2; exit 1"},
    {u"collector overhead, passed on"_s,
     "echo 'SEVERE: Exception' >&2; echo 'org.apache.fop.apps.FOPException: GC overhead limit exceeded' >&2; exit 1"},
};

// A java in front of the real one: the run whose output file ("-o" or
// "-pdf") ends in suffix does as FakeRuns says for run, and leaves its
// arguments in the file "arguments" beside it; every other run is the real
// java's. The folder holding it.
QString fakeJava(const QString &folder, const QString &suffix, const QString &run)
{
    const QString real = QStandardPaths::findExecutable(u"java"_s);
    const QByteArray script = "#!/bin/sh\n"
                              "target=\nprevious=\n"
                              "for argument in \"$@\"; do\n"
                              "  case \"$previous\" in -o|-pdf) target=\"$argument\" ;; esac\n"
                              "  previous=\"$argument\"\n"
                              "done\n"
                              "case \"$target\" in *'" + suffix.toUtf8() + "') printf '%s\\n' \"$@\" > '"
                              + QFile::encodeName(folder) + "/arguments'; " + FakeRuns.value(run) + " ;; esac\n"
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
    void fopHeap_data();
    void fopHeap();
    void fopOutOfMemory_data();
    void fopOutOfMemory();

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
    QTest::addColumn<QString>("made"); // what the fake run leaves (FakeRuns)
    QTest::addColumn<QString>("file"); // relative to the project folder
    QTest::addColumn<QString>("line");
    QTest::newRow("Saxon, no DocBook document")
        << int(OutputKind::HTML) << u"temp/vellumor.xml"_s << u"none"_s << u"temp/vellumor.xml: No such file or directory"_s
        << u"SAXON: DocBook XML document was not created !!!"_s;
    QTest::newRow("Saxon, an empty page") << int(OutputKind::HTML) << u"temp/vellumor.fo"_s << u"empty"_s
                                          << u"temp/vellumor.fo: the file is empty"_s << u"SAXON: HTML file was not created!!!"_s;
    QTest::newRow("FOP, an empty PDF") << int(OutputKind::PDF) << u"/vellumor.pdf"_s << u"empty"_s
                                       << u"vellumor.pdf: the file is empty"_s << u"FOP: PDF document was not created!!!"_s;
    QTest::newRow("FOP, a folder for the PDF") << int(OutputKind::PDF) << u"/vellumor.pdf"_s << u"folder"_s
                                               << u"vellumor.pdf: not a file"_s << u"FOP: PDF document was not created!!!"_s;
    QTest::newRow("help compiler, no help file") << int(OutputKind::HTMLHelp) << QString() << u"none"_s
                                                 << u"htmlhelp.chm: No such file or directory"_s
                                                 << u"HH WORKSHOP: HTML Help was not created!!!"_s;
}

void tst_OutputRun::wholeFilesOnly()
{
    QFETCH(int, kind);
    QFETCH(QString, fake);
    QFETCH(QString, made);
    QFETCH(QString, file);
    QFETCH(QString, line);
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    if (fake.isEmpty()) {
        // A help compiler that says all went well and makes no help file.
        QVERIFY(useCompiler(m_dir->path(), "#!/bin/sh\nexit 0\n"));
    } else {
        const QString tools = fakeJava(m_dir->filePath(u"tools"_s), fake, made);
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

// The heap follows the formatting-objects file and the largest picture
// decoded, as far as the memory there is lets it, and is never below what
// FOP needs anyway.
void tst_OutputRun::fopHeap_data()
{
    constexpr qint64 MB = 1024 * 1024;
    QTest::addColumn<qint64>("file");
    QTest::addColumn<qint64>("picture");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("heap");
    QTest::newRow("a small book") << 300 * 1024LL << qint64(0) << 16 * 1024 * MB << FopHeap::Floor + 28;
    QTest::newRow("1,000 topics in a chapter") << 5 * MB << qint64(0) << 16 * 1024 * MB << FopHeap::Floor + 5 * 96;
    QTest::newRow("2,000 topics in a chapter") << 11 * MB << qint64(0) << 16 * 1024 * MB << FopHeap::Floor + 11 * 96;
    // The sample and one picture of 8,000 by 8,000 pixels: what ran out in 273 MB.
    QTest::newRow("a picture of 183 MB decoded") << 40 * 1024LL << 8000 * 8000 * 3LL << 16 * 1024 * MB
                                                 << FopHeap::Floor + 3 + 2 * 183;
    QTest::newRow("memory not said") << 11 * MB << qint64(0) << qint64(-1) << FopHeap::Floor + 11 * 96;
    QTest::newRow("bounded by the memory there is") << 11 * MB << 100 * MB << 1024 * MB << qint64(768);
    QTest::newRow("never below the floor") << 11 * MB << qint64(0) << 200 * MB << FopHeap::Floor;
}

void tst_OutputRun::fopHeap()
{
    QFETCH(qint64, file);
    QFETCH(qint64, picture);
    QFETCH(qint64, available);
    QFETCH(qint64, heap);
    QCOMPARE(FopHeap::megabytes(file, picture, available), heap);
    QVERIFY(FopHeap::availableBytes() > 0);
}

// FOP runs out of heap: the log says how much it had, for how large a
// file, and what to set for more. The heap follows the formatting-objects
// file unless the settings name one.
void tst_OutputRun::fopOutOfMemory_data()
{
    QTest::addColumn<qint64>("set"); // "fopheap" in the settings; 0 none
    QTest::addColumn<QString>("report"); // what FOP says, as FakeRuns has it
    QTest::newRow("following the book") << qint64(0) << u"out of memory"_s;
    QTest::newRow("as the settings say") << qint64(333) << u"out of memory"_s;
    QTest::newRow("the collector's overhead") << qint64(0) << u"collector overhead"_s;
    QTest::newRow("the collector's overhead, passed on") << qint64(0) << u"collector overhead, passed on"_s;
}

void tst_OutputRun::fopOutOfMemory()
{
    QFETCH(qint64, set);
    QFETCH(QString, report);
    const QString settingsFile = ProgramProfile::author().settingsPath();
    const QByteArray settings = TestSupport::readAll(settingsFile);
    const auto restoreSettings = qScopeGuard([&] { TestSupport::writeAll(settingsFile, settings); });
    if (set > 0) {
        XmlDocument document;
        QVERIFY(document.load(settingsFile));
        XmlNode heap = document.createElement(u"fopheap"_s);
        heap.setText(QString::number(set));
        document.documentElement().appendChild(heap);
        QVERIFY(document.save(settingsFile));
    }
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    const QString tools = fakeJava(m_dir->filePath(u"tools"_s), u"/vellumor.pdf"_s, report);
    QVERIFY(!tools.isEmpty());
    qputenv("PATH", QFile::encodeName(tools) + ':' + path);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::PDF);

    static const QRegularExpression heapArgument(u"^-Xmx(\\d+)m$"_s, QRegularExpression::MultilineOption);
    const QRegularExpressionMatch given = heapArgument.match(QString::fromUtf8(TestSupport::readAll(tools + u"/arguments"_s)));
    QVERIFY(given.hasMatch());
    const qint64 heap = given.captured(1).toLongLong();
    QVERIFY(set > 0 ? heap == set : heap >= FopHeap::Floor);
    const QStringList log = run.log();
    QCOMPARE(log.last(), u"FOP: PDF document was not created!!!"_s);
    const QString advice = log.at(log.size() - 2);
    QVERIFY2(advice.startsWith(u"    FOP ran out of memory: %1 MB were not enough for a formatting-objects file of "_s.arg(heap)),
             qPrintable(log.join(u'\n')));
    QVERIFY2(advice.endsWith(u"Close other programs, or set the memory FOP may take in \"%1\", in megabytes, for example "
                             "<fopheap>%2</fopheap>."_s.arg(settingsFile).arg(heap * 2)),
             qPrintable(advice));
    QVERIFY(run.logIsRed());
    QVERIFY(!QFileInfo::exists(run.folder() + u"output/book_en.pdf"_s));
}

QTEST_MAIN(tst_OutputRun)
#include "tst_outputrun.moc"
