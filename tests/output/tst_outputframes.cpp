// Framed HTML pages of the sample project, built through the output dialog
// with the real Saxon and our framed-pages stylesheet.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/FailingRun.h"
#include "support/ProgramMirror.h"
#include "support/SampleProject.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The program folder of the build, which holds the icons the run must copy unchanged.
const QString BuildProgramFolder = QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR);
const QStringList Icons{u"chapter_c.gif"_s, u"chapter_e.gif"_s, u"topic.gif"_s};

} // namespace

// One framed-pages run made in initTestCase serves the first four tests, while missingIcon and
// each failures row make runs of their own.
class tst_OutputFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void logOfTheRun();
    void indexIsTheFrameset();
    void contentsLinkEveryTitle();
    void iconsAndImagesCopied();
    void missingIcon();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_frames;
    // Kept after initTestCase so each test can read the log and state of that single run.
    std::unique_ptr<OutputDialogRun> m_run;
};

// A stale page of an earlier run lies in the frames folder.
void tst_OutputFrames::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    const QString projectFile = SampleProject::copy(m_dir.path());
    QVERIFY(!projectFile.isEmpty());
    // The trailing slash lets later paths be appended directly.
    m_folder = m_dir.filePath(u"Sample/"_s);
    m_frames = m_folder + u"output/html_frames_en/"_s;
    QVERIFY(QDir().mkpath(m_frames + u"img/en"_s));
    // logOfTheRun checks that this page is gone after the run.
    QVERIFY(TestSupport::writeAll(m_frames + u"stale.html"_s, "stale"));
    // This image is stale too, so the comparison in iconsAndImagesCopied only passes if it was
    // removed.
    QVERIFY(TestSupport::writeAll(m_frames + u"img/en/stale.png"_s, "stale"));

    ScopedScriptedDialogs dialogs;
    // Any question the run asks is answered Yes.
    dialogs.answer(Dialogs::Yes);
    m_run = std::make_unique<OutputDialogRun>(projectFile);
    m_run->run(u"English"_s, OutputKind::HTMLFrames);
}

void tst_OutputFrames::cleanup()
{
    // Puts back the usual program folder, so the mirror that missingIcon sets does not carry over
    // to later tests.
    OutputDialogRun::useProgramFolder();
}

void tst_OutputFrames::logOfTheRun()
{
    const QStringList log = m_run->log();
    QVERIFY2(OutputChecks::endsAsDone(log, m_frames + u"index.html"_s), qPrintable(log.join(u'\n')));
    const qsizetype docBook = log.indexOf(u"SAXON: DocBook XML document was created."_s);
    // A value above 0 means the line was found and is not the first line of the log.
    QVERIFY(docBook > 0);
    // Five lines follow in this order, with blank lines counted.
    QCOMPARE(log.mid(docBook + 1, 5), (QStringList{u"SAXON: Transforming DocBook XML to HTML files..."_s,
                                                   u"SAXON: HTML files were created."_s, QString(),
                                                   u"Copying all neccessary images..."_s, QString()}));
    QVERIFY(!m_run->logIsRed());
    QVERIFY(m_run->showResultEnabled());
    // The scratch folder must be gone once the run is done.
    QVERIFY(!QFileInfo::exists(m_folder + u"temp"_s));
    QVERIFY(!QFileInfo::exists(m_frames + u"stale.html"_s));
}

void tst_OutputFrames::indexIsTheFrameset()
{
    const QString index = QString::fromUtf8(TestSupport::readAll(m_frames + u"index.html"_s));
    QVERIFY(index.contains(u"<frameset"_s));
    QVERIFY(index.contains(u"src=\"toc.html\""_s));
}

// Every online topic has a link in the contents pane, leading to a page
// that holds its title.
void tst_OutputFrames::contentsLinkEveryTitle()
{
    const QString toc = QString::fromUtf8(TestSupport::readAll(m_frames + u"toc.html"_s));
    // Captures the href up to any "#" and the link text: <a href="ch01.html#s">1. Intro</a> gives
    // "1. Intro" and "ch01.html".
    static const QRegularExpression link(u"<a\\s[^>]*href=\"([^\"#]+)[^\"]*\"[^>]*>([^<]*)</a>"_s);
    QMap<QString, QString> pages;
    for (QRegularExpressionMatchIterator it = link.globalMatch(toc); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Keys are the simplified link texts, so a repeated text keeps the last href found.
        pages.insert(match.captured(2).simplified(), match.captured(1));
    }
    const QStringList titles = SampleProject::titles(m_folder, u"en"_s, u"online"_s);
    QVERIFY(titles.size() >= 10);
    // An entry may begin with its number.
    for (const QString &title : titles) {
        const auto entry = std::find_if(pages.keyValueBegin(), pages.keyValueEnd(),
                                        [&](const auto &link) { return link.first.endsWith(title); });
        QVERIFY2(entry != pages.keyValueEnd(), qPrintable(title));
        QVERIFY2(OutputChecks::htmlText(m_frames + entry->second).contains(title), qPrintable(title));
    }
}

void tst_OutputFrames::iconsAndImagesCopied()
{
    for (const QString &icon : Icons)
        QCOMPARE(TestSupport::readAll(m_frames + u"img/"_s + icon),
                 TestSupport::readAll(BuildProgramFolder + u"/xsl/docbook/webhelp/"_s + icon));
    // The language's image folder must hold exactly the sample's images, which also shows that
    // stale.png was removed.
    QCOMPARE(OutputChecks::entries(m_frames + u"img/en"_s), SampleProject::imageFiles(m_folder, u"en"_s));
}

// One red line naming the missing icon; the others are copied, and the red
// line ends the run with warnings.
void tst_OutputFrames::missingIcon()
{
    const QString program = m_dir.filePath(u"program"_s);
    // The mirrored program folder lacks webhelp/topic.gif, as the log line checked below expects.
    QVERIFY(ProgramMirror::make(program, {u"xsl/docbook/webhelp/topic.gif"_s}));
    OutputDialogRun::useProgramFolder(program);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    // Runs over the same project copy, so the frames folder made in initTestCase is built again.
    OutputDialogRun run(m_dir.filePath(u"Sample.vlp"_s));
    run.run(u"English"_s, OutputKind::HTMLFrames);
    const QStringList log = run.log();
    QVERIFY2(OutputChecks::endsAs(log, m_frames + u"index.html"_s, u"Done with warnings: see the lines in red above"_s),
             qPrintable(log.join(u'\n')));
    // Exactly one log line contains "missing".
    QCOMPARE(log.filter(u"missing"_s),
             QStringList{u"Image \""_s + program + u"/xsl/docbook/webhelp/topic.gif\" is missing! Incorrect installation."_s});
    QVERIFY(run.logIsRed());
    // Of the icons, only the two that are still in the mirror reach img.
    QCOMPARE(OutputChecks::entries(m_frames + u"img"_s).filter(u".gif"_s), (QStringList{u"chapter_c.gif"_s, u"chapter_e.gif"_s}));
}

// A failed or cancelled transformation leaves no frames folder and no scratch folder.
void tst_OutputFrames::failures_data()
{
    QTest::addColumn<FailingRun::Spoiled>("spoiled");
    QTest::addColumn<QString>("cancelAt");
    QTest::addColumn<QString>("line");
    // Puts a broken stylesheet in place of the webhelp layer, given by its path under the program
    // folder.
    QTest::newRow("layer Saxon rejects") << FailingRun::Spoiled{{u"xsl/docbook/webhelp/webhelp.xsl"_s, "<xsl:stylesheet>broken"}}
                                         << QString() << u"SAXON: HTML files were not created!!!"_s;
    // Nothing is spoiled; the run is cancelled when the log reaches this line.
    QTest::newRow("cancel during Saxon") << FailingRun::Spoiled{} << u"SAXON: Transforming DocBook XML to HTML files"_s
                                         << u"Output was cancelled!"_s;
}

void tst_OutputFrames::failures()
{
    QFETCH(FailingRun::Spoiled, spoiled);
    QFETCH(QString, cancelAt);
    QFETCH(QString, line);
    FailingRun failing(spoiled, cancelAt);
    QVERIFY(failing.prepared());
    const QString folder = failing.folder();
    QVERIFY(QDir().mkpath(folder + u"output/html_frames_en"_s));
    // A frames folder of another language must survive, while the English one is removed.
    QVERIFY(QDir().mkpath(folder + u"output/html_frames_de"_s));
    failing.run(OutputKind::HTMLFrames, line);
    QCOMPARE(OutputChecks::entries(folder + u"output"_s), QStringList{u"html_frames_de"_s});
}

QTEST_MAIN(tst_OutputFrames)
#include "tst_outputframes.moc"
