// The output dialog without the tools: the language list, the questions
// before a run, the log, the installation checks and the clean-up of the
// help compiler's sources.
#include "common/TestSupport.h"

#include "output/OutputKind.h"
#include "output/OutputRun.h"
#include "output/frmOutput.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileAttributes.h"
#include "common/ChildAsUser.h"
#include "common/ScriptedDialogs.h"
#include "store/cConfigFile.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/ProgramMirror.h"
#include "support/SampleProject.h"

#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What a run that stopped before any tool leaves: no scratch or output folder.
void verifyNothingWritten(const QString &folder)
{
    // Both names are appended straight to the folder, so it must end in a separator.
    // QFileInfo::exists is true for files and folders alike, so either kind of leftover fails the
    // check.
    QVERIFY(!QFileInfo::exists(folder + u"temp"_s));
    QVERIFY(!QFileInfo::exists(folder + u"output"_s));
}

} // namespace

// Each test starts from a fresh copy of the sample project in its own temporary folder, made in
// init and removed in cleanup. The home folder is set once for the whole test case.
class tst_frmOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void languagesMainFirst();
    void noLanguageSelected();
    void questions_data();
    void questions();
    void elapsedTime_data();
    void elapsedTime();
    void redLogStaysRed();
    void deleteHHSources_data();
    void deleteHHSources();
    void readOnlySourceIsNotForced();
    void installationFailures_data();
    void installationFailures();
    void entityLeavingProjectStopsRun();
    void duplicateTopicStopsRun();
    void propertiesOfTheChosenKind_data();
    void propertiesOfTheChosenKind();
    void outputLeadingOutOfProjectIsRefused();
    void readOnlyProjectFolderNamesReason();

private:
    // Created once and shared by every test function, because initTestCase hands its path to the
    // dialog runner only once.
    QTemporaryDir m_home;
    // Held through a pointer so that init can make a new folder for each test and cleanup can
    // delete it, which removes that test's project copy.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path that SampleProject::copy returned for the copied project; init treats an empty path as
    // a failed copy.
    QString m_projectFile;
};

void tst_frmOutput::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
}

void tst_frmOutput::init()
{
    // Called with no argument at the start of each test, so the program mirror set by an
    // installationFailures row does not carry over into the next test.
    OutputDialogRun::useProgramFolder();
    m_dir = std::make_unique<QTemporaryDir>();
    // Every test edits its own copy of the project, so changes such as removed images or edited
    // chapters never reach another test.
    m_projectFile = SampleProject::copy(m_dir->path());
    QVERIFY(!m_projectFile.isEmpty());
}

void tst_frmOutput::cleanup()
{
    m_dir.reset();
    // Settings written during a test, such as the help compiler path set in installationFailures,
    // are deleted here so the next test starts from the defaults.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

// The main language first, then the others in the project file's order;
// none is chosen.
void tst_frmOutput::languagesMainFirst()
{
    {
        // This block destroys the cProject before the dialog opens the same file. The expected
        // list below shows French added after the file's existing languages.
        cProject project;
        QVERIFY(project.Load(m_projectFile));
        project.InsertLanguage(u"French"_s, u"fr"_s);
    }
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(m_projectFile);
    QVERIFY(run.loaded());
    QCOMPARE(run.languages(), (QStringList{u"English"_s, u"German"_s, u"French"_s}));
    // An index of -1 means no language is preselected, so the user has to pick one before a run.
    QCOMPARE(run.control<QComboBox>("cmbLanguages")->currentIndex(), -1);
    QCOMPARE(run.form().windowTitle(), u"Create Output"_s);
    // HTML Help is the kind selected when the dialog opens.
    QVERIFY(run.control<QRadioButton>("optHTMLHelp")->isChecked());
    // The log stays hidden until a run gets as far as showing it.
    QVERIFY(!run.logShown());
}

void tst_frmOutput::noLanguageSelected()
{
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(m_projectFile);
    // An empty language name is how a run with no language chosen is simulated.
    run.run(QString(), OutputKind::HTML);
    QCOMPARE(dialogs.messages(), QStringList{u"No language is selected!"_s});
    QCOMPARE(dialogs.shown().first().style, int(Dialogs::OKOnly | Dialogs::Exclamation));
    QVERIFY(!run.logShown());
    verifyNothingWritten(run.folder());
}

// The count of unfinished topics (those with no block in the language
// too, as Verify counts them) and the list of missing images are asked
// about; No ends the run before anything is written.
void tst_frmOutput::questions_data()
{
    // In each row, the language code chooses the image and topic folders, and the name is the one
    // that the dialog and its messages use.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("imageMissing");
    QTest::addColumn<bool>("blockDropped"); // a finished topic loses its block in the language
    // The answers are queued in the order the questions are asked, one answer per question.
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("unfinished topics, No") << u"en"_s << u"English"_s << false << false << QList<int>{Dialogs::No};
    QTest::newRow("German unfinished topics, No") << u"de"_s << u"German"_s << false << false << QList<int>{Dialogs::No};
    QTest::newRow("and a topic without block, No") << u"de"_s << u"German"_s << false << true << QList<int>{Dialogs::No};
    // Yes to the topics question lets the run go on to the image check, which is then answered No.
    QTest::newRow("then a missing image, No")
        << u"en"_s << u"English"_s << true << false << QList<int>{Dialogs::Yes, Dialogs::No};
}

void tst_frmOutput::questions()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(bool, imageMissing);
    QFETCH(bool, blockDropped);
    QFETCH(QList<int>, answers);
    const QString folder = m_dir->filePath(u"Sample/"_s);
    if (imageMissing)
        QVERIFY(QFile::remove(folder + u"img/"_s + language + u"/budget_chart.jpg"_s));
    // The expected count comes from the sample project itself, so the test follows the sample's
    // content. At least one unfinished topic is needed so that the first question is always asked.
    int unfinished = 0;
    for (const SampleProject::Topic &topic : SampleProject::topics(folder, language))
        unfinished += topic.complete ? 0 : 1;
    QVERIFY(unfinished > 0);
    if (blockDropped) {
        // The first topic's title stays finished; only its block goes.
        QVERIFY(SampleProject::edit(folder + u"chapter1.xml"_s, u"<onelang lang=\"%1\">.*?</onelang>"_s.arg(language),
                                    QString()));
        // The topic that lost its block now counts as unfinished as well. If the sample has 3
        // unfinished German topics, the message must say 4.
        ++unfinished;
    }

    ScopedScriptedDialogs dialogs;
    for (int answer : answers)
        dialogs.answer(answer);
    OutputDialogRun run(m_projectFile);
    run.run(name, OutputKind::HTMLHelp);

    // With 3 unfinished topics, the English text reads "English language includes 3 uncompleted
    // topics! Create output anyway?".
    QStringList expected{name + u" language includes "_s + QString::number(unfinished)
                         + u" uncompleted topics! Create output anyway?"_s};
    if (imageMissing)
        expected << u"Images\r\n\r\n"_s + folder + u"img/"_s + language + u"/budget_chart.jpg\r\n\r\nare missing in "_s + name
                        + u" language! Create output anyway?"_s;
    QCOMPARE(dialogs.messages(), expected);
    for (const ScriptedDialogs::Shown &shown : dialogs.shown())
        QCOMPARE(shown.style, int(Dialogs::YesNo | Dialogs::Exclamation));
    // Zero pending answers shows that the run asked exactly as many questions as were scripted, no
    // more and no fewer.
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(!run.logShown());
    // OK stays visible because the form never left its state for choosing a language and kind.
    QVERIFY(run.control<QPushButton>("cmdOK")->isVisible());
    verifyNothingWritten(folder);
}

void tst_frmOutput::elapsedTime_data()
{
    // The minutes do not roll over into hours. For example, 7509 s is 125 min 9 s, which shows as
    // "125:09".
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("7 s") << 7 << u"00:07"_s;
    QTest::newRow("59 s") << 59 << u"00:59"_s;
    QTest::newRow("90 s") << 90 << u"01:30"_s;
    QTest::newRow("225 s") << 225 << u"03:45"_s;
    QTest::newRow("3600 s") << 3600 << u"60:00"_s;
    QTest::newRow("7509 s") << 7509 << u"125:09"_s;
    // A run of 0 s plus 999 ms shows as "00:00", because the fraction of a second is dropped, not
    // rounded.
    QTest::newRow("fraction dropped") << 0 << u"00:00"_s;
}

// Measured on a clock that never goes back, so a run past midnight counts right.
void tst_frmOutput::elapsedTime()
{
    QFETCH(int, seconds);
    QFETCH(QString, shown);
    const OutputRun::Clock::time_point start = OutputRun::Clock::now();
    // Every row adds 999 ms, so each one also checks that the fraction is truncated. For example,
    // 225.999 s shows as "03:45".
    const OutputRun::Clock::time_point finish = start + std::chrono::seconds(seconds) + std::chrono::milliseconds(999);
    QCOMPARE(OutputRun::ElapsedTime(start, finish), shown);
}

// One red message turns the whole log red, and it stays red.
void tst_frmOutput::redLogStaysRed()
{
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(m_projectFile);
    // Showing the log view writes the heading and two empty lines, which are the first three
    // entries of the log checked below.
    run.form().ShowLogView();
    // The second argument marks a red message. With the third argument true the text starts a new
    // line; with false it is appended to the last line, which is how " and more" joins "first".
    run.form().AddMessage(u"first"_s, false, true);
    run.form().AddMessage(u" and more"_s, false, false);
    QVERIFY(!run.logIsRed());
    run.form().AddMessage(u"failed"_s, true, true);
    QVERIFY(run.logIsRed());
    run.form().AddMessage(u"after"_s, false, true);
    QVERIFY(run.logIsRed());
    QCOMPARE(run.log(), (QStringList{u"Creating output. It may take several minutes, please wait."_s, QString(), QString(),
                                     u"first and more"_s, u"failed"_s, u"after"_s}));
    QVERIFY(run.logShown());
    // While the log is showing and no run has ended, OK is hidden and both Close and Show result
    // are disabled.
    QVERIFY(!run.control<QPushButton>("cmdOK")->isVisible());
    QVERIFY(!run.closeEnabled());
    QVERIFY(!run.showResultEnabled());
}

void tst_frmOutput::deleteHHSources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stays");
    // Rows marked true must survive. Only lowercase names that start with "ch" and end exactly in
    // ".html" are removed, so Ch1.html, ch.htm, ch1.HTML and ch1.html.bak stay.
    QTest::newRow("chapter1.xml") << u"chapter1.xml"_s << true;
    QTest::newRow("Ch1.html") << u"Ch1.html"_s << true;
    QTest::newRow("ch01.html") << u"ch01.html"_s << false;
    QTest::newRow("ch01s02.html") << u"ch01s02.html"_s << false;
    QTest::newRow("chart.html") << u"chart.html"_s << false;
    QTest::newRow("ch.htm") << u"ch.htm"_s << true;
    QTest::newRow("ch1.HTML") << u"ch1.HTML"_s << true;
    QTest::newRow("ch1.html.bak") << u"ch1.html.bak"_s << true;
    // Each of these fixed file names is removed whatever its content.
    for (const char *name : {"alias.h", "context.h", "toc.hhc", "htmlhelp.hhp", "index.hhk", "index.html", "index-toc.html"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("book.xml") << u"book.xml"_s << true;
}

void tst_frmOutput::deleteHHSources()
{
    QFETCH(QString, name);
    QFETCH(bool, stays);
    const QString folder = m_dir->filePath(u"sources/"_s);
    // A folder whose name matches the page pattern is neither removed nor searched, as the check
    // on ch03.html below shows.
    QVERIFY(QDir().mkpath(folder + u"ch02.html"_s)); // a folder: not entered, not removed
    QVERIFY(TestSupport::writeAll(folder + u"ch02.html/ch03.html"_s, "page"));
    QVERIFY(TestSupport::writeAll(folder + name, "source"));
    // A page behind a link: the link goes, what it points to stays.
    const QString outside = m_dir->filePath(u"outside.html"_s);
    QVERIFY(TestSupport::writeAll(outside, "keep"));
    // ch99.html is a symbolic link to a page outside the sources folder.
    QVERIFY(QFile::link(outside, folder + u"ch99.html"_s));
    OutputRun::DeleteHHSources(folder);
    QCOMPARE(QFileInfo::exists(folder + name), stays);
    QVERIFY(QFileInfo::exists(folder + u"ch02.html/ch03.html"_s));
    // The link named like a page no longer exists as a link.
    QVERIFY(!QFileInfo(folder + u"ch99.html"_s).isSymLink());
    // The link's target outside the folder is still there with its content unchanged.
    QCOMPARE(TestSupport::readAll(outside), QByteArray("keep"));
}

// A read-only source of a fixed name is an unexpected failure; pages are
// removed read-only or not.
void tst_frmOutput::readOnlySourceIsNotForced()
{
    const QString folder = m_dir->filePath(u"sources/"_s);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(TestSupport::writeAll(folder + u"ch01.html"_s, "page"));
    QVERIFY(FileAttributes::setReadOnly(folder + u"ch01.html"_s));
    OutputRun::DeleteHHSources(folder);
    // The read-only page was removed anyway.
    QVERIFY(!QFileInfo::exists(folder + u"ch01.html"_s));
    QVERIFY(TestSupport::writeAll(folder + u"toc.hhc"_s, "toc"));
    QVERIFY(FileAttributes::setReadOnly(folder + u"toc.hhc"_s));
    // A read-only toc.hhc makes DeleteHHSources throw VellumorError, and the file is left in
    // place.
    QVERIFY_THROWS_EXCEPTION(VellumorError, OutputRun::DeleteHHSources(folder));
    QVERIFY(QFileInfo::exists(folder + u"toc.hhc"_s));
}

// Before any tool runs: one red line, the buttons, nothing written.
void tst_frmOutput::installationFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("removed");
    // The "-" value clears the compiler in the settings and also points PATH at a folder that does
    // not exist.
    QTest::addColumn<QString>("compiler"); // the settings' help compiler; "" keeps the default
    QTest::addColumn<QString>("line");
    QTest::newRow("vellumor.xsl missing")
        << int(OutputKind::HTMLFrames) << u"xsl/vellumor.xsl"_s << QString()
        << u"File \"<mirror>/xsl/vellumor.xsl\" is missing! Incorrect installation. Output can not be created!"_s;
    QTest::newRow("saxon.jar missing")
        << int(OutputKind::HTMLHelp) << u"saxon/saxon.jar"_s << QString()
        << u"File \"<mirror>/saxon/saxon.jar\" is missing! Incorrect installation. Output can not be created!"_s;
    QTest::newRow("fop.jar missing")
        << int(OutputKind::PDF) << u"fop/fop.jar"_s << QString()
        << u"File \"<mirror>/fop/fop.jar\" is missing! Incorrect installation. Output may not be created!"_s;
    const QString notExecutable = u"File \"<mirror>/conf.xml\" doesn't exist! Specify HTML Help Workshop placement "
                                  "correctly! Output may not be created!"_s;
    // The path names a file that exists but is not a program that can be run.
    QTest::newRow("compiler not executable") << int(OutputKind::HTMLHelp) << QString() << u"<mirror>/conf.xml"_s
                                             << notExecutable;
    QTest::newRow("compiler a folder") << int(OutputKind::HTMLHelp) << QString() << u"<mirror>/fop"_s
                                       << u"File \"<mirror>/fop\" doesn't exist! Specify HTML Help Workshop placement "
                                          "correctly! Output may not be created!"_s;
    // Without one in the settings, the search path's serves (tst_outputhome): here it has none.
    QTest::newRow("compiler not set, none on the search path") << int(OutputKind::HTMLHelp) << QString() << u"-"_s
                                      << u"File \"\" doesn't exist! Specify HTML Help Workshop placement correctly! Output "
                                         "may not be created!"_s;
}

void tst_frmOutput::installationFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, removed);
    QFETCH(QString, compiler);
    QFETCH(QString, line);
    // The mirror is a copy of the program folder with the row's file left out. The dialog then
    // uses the mirror as its program folder.
    const QString mirror = m_dir->filePath(u"program"_s);
    QVERIFY(ProgramMirror::make(mirror, removed.isEmpty() ? QStringList() : QStringList{removed}));
    OutputDialogRun::useProgramFolder(mirror);
    // Only rows that name a compiler write the settings file; the "<mirror>" placeholder is
    // replaced by the real mirror path.
    if (!compiler.isEmpty()) {
        cConfigFile settings;
        QVERIFY(settings.Load(ProgramProfile::author().settingsPath()));
        settings.setHHWFile(compiler == u"-" ? QString() : QString(compiler).replace(u"<mirror>"_s, mirror));
    }
    const QByteArray path = qgetenv("PATH");
    // The scope guard puts PATH back even when a failed QVERIFY returns early from the test.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
    if (compiler == u"-")
        qputenv("PATH", QFile::encodeName(m_dir->filePath(u"no tools"_s)));

    ScopedScriptedDialogs dialogs;
    // One Yes answers the unfinished-topics question so that the run reaches the installation
    // checks.
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, kind);
    QVERIFY(run.logShown());
    QCOMPARE(run.log().last(), QString(line).replace(u"<mirror>"_s, mirror));
    QVERIFY(run.logIsRed());
    // After such a failure, Close is enabled but Show result is not, and there is no result path.
    QVERIFY(run.closeEnabled());
    QVERIFY(!run.showResultEnabled());
    QVERIFY(run.form().resultPath().isEmpty());
    verifyNothingWritten(run.folder());
    QCOMPARE(dialogs.pending(), 0);
}

// The completeness check reads the chapters confined to the project folder:
// an entity leading out of it ends the run before any tool reads the book.
void tst_frmOutput::entityLeavingProjectStopsRun()
{
    const QString folder = m_dir->filePath(u"Sample/"_s);
    // secret.xml sits next to the project folder, outside it, and the entity below is pointed at
    // it through "../".
    QVERIFY(TestSupport::writeAll(m_dir->filePath(u"secret.xml"_s), "<chapter><title lang=\"en\">Secret</title></chapter>"));
    // The declaration is escaped so that it is matched literally rather than as a pattern.
    QVERIFY(SampleProject::edit(folder + u"book.xml"_s,
                                QRegularExpression::escape(u"<!ENTITY chapter3 SYSTEM \"chapter3.xml\">"_s),
                                u"<!ENTITY chapter3 SYSTEM \"../secret.xml\">"_s));
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::HTML);
    // The only dialog is the parser error; no question about unfinished topics is asked.
    QCOMPARE(dialogs.shown().size(), 1);
    QVERIFY(dialogs.messages().first().startsWith(u"The SAX parser error!"_s));
    QCOMPARE(run.log().mid(run.log().size() - 3),
             (QStringList{QString(), u"Unexpected error occured! Output may not be created!"_s,
                          u"The book could not be read"_s}));
    QVERIFY(run.logIsRed());
    // The lines are written red, but the log view stays hidden.
    QVERIFY(!run.logShown());
    verifyNothingWritten(folder);
}

// Two topics with one identifier: the book tree shows one of them, so
// neither is published. The message names the file, the place and the
// identifier, before any question, and nothing is written.
void tst_frmOutput::duplicateTopicStopsRun()
{
    const QString folder = m_dir->filePath(u"Sample/"_s);
    const QList<SampleProject::Topic> topics = SampleProject::topics(folder, u"en"_s);
    // The test needs at least three topics, with the first two in the same chapter file, so that
    // one edit creates a duplicate inside a single file.
    QVERIFY(topics.size() > 2 && topics.at(0).chapter == topics.at(1).chapter);
    const QString chapter = folder + topics.at(1).chapter;
    // The second topic's id is replaced by the first topic's id.
    QVERIFY(SampleProject::edit(chapter, u"<topic id=\""_s + topics.at(1).id + u'"', u"<topic id=\""_s + topics.at(0).id + u'"'));
    ScopedScriptedDialogs dialogs;
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::HTMLHelp);
    QCOMPARE(dialogs.messages().size(), 1);
    // The line and column are matched with \d+ so that the test does not depend on exact positions
    // in the file.
    const QRegularExpression message(u"^Book can not be read! Output can not be created.\r\n\""_s + topics.at(1).chapter
                                     + u"\", line \\d+, column \\d+: Duplicate identifier \""_s + topics.at(0).id
                                     + u"\" in element \"topic\"$"_s);
    // If the match fails, the actual message is printed.
    QVERIFY2(message.match(dialogs.messages().first()).hasMatch(), qPrintable(dialogs.messages().first()));
    QCOMPARE(dialogs.shown().first().style, int(Dialogs::OKOnly | Dialogs::Exclamation));
    QVERIFY(!run.logShown());
    QVERIFY(run.control<QPushButton>("cmdOK")->isVisible());
    verifyNothingWritten(folder);
}

// Properties opens on the tab of the chosen kind; its cover dialog starts
// in the main language's image folder.
void tst_frmOutput::propertiesOfTheChosenKind_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("tab");
    // The tab index used is the OutputKind value cast to int. optHTMLChunk is the option for
    // framed HTML.
    QTest::newRow("HTML Help") << u"optHTMLHelp"_s << int(OutputKind::HTMLHelp);
    QTest::newRow("PDF") << u"optPDF"_s << int(OutputKind::PDF);
    QTest::newRow("HTML") << u"optHTML"_s << int(OutputKind::HTML);
    QTest::newRow("framed HTML") << u"optHTMLChunk"_s << int(OutputKind::HTMLFrames);
}

void tst_frmOutput::propertiesOfTheChosenKind()
{
    QFETCH(QString, option);
    QFETCH(int, tab);
    ScopedScriptedDialogs dialogs;
    int shownTab = -1;
    // This callback runs when the properties form is shown. It records the tab that is open, then
    // clicks that tab's browse button, whose name ends in _N.
    dialogs.onForm([&](QDialog &form) {
        shownTab = form.findChild<QTabWidget *>(u"tabOptions"_s)->currentIndex();
        form.findChild<QToolButton *>(u"cmdImageBrowse_%1"_s.arg(tab))->click();
    });
    // An empty file name cancels the open dialog, so no cover image is chosen.
    dialogs.chooseOpenFile(QString());
    OutputDialogRun run(m_projectFile);
    run.form().findChild<QRadioButton *>(option)->setChecked(true);
    run.control<QPushButton>("cmdProperties")->click();
    QCOMPARE(dialogs.shown().first().text, u"frmOutputProperties"_s);
    QCOMPARE(shownTab, tab);
    QCOMPARE(dialogs.shown().last().kind, ScriptedDialogs::Kind::OpenFile);
    // The start folder is the image folder of the main language, English, under the project
    // folder.
    QCOMPARE(dialogs.shown().last().folder, run.folder() + u"img/en/"_s);
}

// An output folder that is a link leading out of the project is an
// unexpected failure: nothing is written through it.
void tst_frmOutput::outputLeadingOutOfProjectIsRefused()
{
    const QString elsewhere = m_dir->filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(elsewhere));
    // The project's output folder is replaced by a link to a sibling folder outside the project.
    QVERIFY(QFile::link(elsewhere, m_dir->filePath(u"Sample/output"_s)));
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::HTML);
    // The failure's own message follows, naming what could not be done and why.
    QCOMPARE(run.log().mid(run.log().size() - 2),
             (QStringList{u"Unexpected error occured! Output may not be created!"_s,
                          u"Cannot create "_s + run.folder() + u"output: a link leads out of "_s + run.folder().chopped(1)}));
    QVERIFY(run.logIsRed());
    QVERIFY(run.closeEnabled());
    // Nothing at all was written into the link's target.
    QCOMPARE(OutputChecks::entries(elsewhere), QStringList());
}

// A project folder its user may not write: the run ends at the first
// folder it cannot make, named with the system's reason.
void tst_frmOutput::readOnlyProjectFolderNamesReason()
{
    if (ChildAsUser::handedTo(ChildAsUser::nobody()))
        return; // the child's verdict is the row's
    const QString folder = m_dir->filePath(u"Sample/"_s);
    // The owner can only read and enter the folder, so no new entries can be made in it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_projectFile);
    run.run(u"English"_s, OutputKind::PDF);
    // Write permission is given back before any checks, so that cleanup can still delete the
    // folder if a comparison fails.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList log = run.log();
    QCOMPARE(log.mid(log.size() - 3), (QStringList{QString(), u"Unexpected error occured! Output may not be created!"_s,
                                                   u"Cannot create "_s + folder + u"temp: Permission denied"_s}));
    QVERIFY(run.logIsRed());
    verifyNothingWritten(folder);
}

QTEST_MAIN(tst_frmOutput)
#include "tst_frmoutput.moc"
