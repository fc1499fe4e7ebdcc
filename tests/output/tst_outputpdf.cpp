// The PDF of the sample project, built through the output dialog with the
// real Saxon and FOP. The first run sets up FOP's fonts; one run is checked
// for several things at once.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/FontMetrics.h"
#include "output/OutputControls.h"
#include "output/OutputKind.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"
#include "support/FailingRun.h"
#include "support/SampleProject.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray OldResult = "an older PDF";
const QString FirstRunMessage = u"When you are creating a PDF output for the first time, font metrics files have to be "
                                "created in order to use correct character encoding."_s;

} // namespace

class tst_OutputPDF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstRunSetsUpFonts();
    void logOfTheRun();
    void pdfHoldsThePrintedBook();
    void facesAreEmbedded();
    void coverIsThePrintedBooksOwn();
    void resultsReplaceOlderOnes();
    void secondRunSetsUpNothing();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<OutputDialogRun> m_run;
    QStringList m_messages;

    // A picture of the sample, different for each output kind.
    QString coverOf(int kind) const
    {
        static const QStringList pictures{u"account_dialog.png"_s, u"main_window.png"_s, u"icon_new.png"_s,
                                          u"icon_reports.png"_s};
        return m_folder + u"img/en/"_s + pictures.at(kind);
    }
};

// The first PDF run of the installation, with an older result and kept copy in place.
void tst_OutputPDF::initTestCase()
{
    OutputDialogRun::useHome(m_home.path());
    QVERIFY(!QFileInfo::exists(FontMetrics::ConfigurationFile()));
    const QString projectFile = SampleProject::copy(m_dir.path());
    QVERIFY(!projectFile.isEmpty());
    m_folder = m_dir.filePath(u"Sample/"_s);
    QVERIFY(QDir().mkpath(m_folder + u"output"_s));
    QVERIFY(TestSupport::writeAll(m_folder + u"output/book_en.pdf"_s, OldResult));
    QVERIFY(TestSupport::writeAll(m_folder + u"output/book_en.xml"_s, OldResult));

    // Every kind has a cover of its own; the PDF must take its own one.
    QVERIFY(OutputDialogRun::setProperties([this](OutputSettings &properties) {
        for (int kind : {OutputKind::HTMLHelp, OutputKind::PDF, OutputKind::HTML, OutputKind::HTMLFrames})
            properties.setText(OutputControls::Control::txtCoverImage, kind, coverOf(kind));
    }));

    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    m_run = std::make_unique<OutputDialogRun>(projectFile);
    m_run->run(u"English"_s, OutputKind::PDF, true);
    m_messages = dialogs.messages();
}

// The notice, the set-up's line of marks, and a configuration FOP has read.
void tst_OutputPDF::firstRunSetsUpFonts()
{
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.last(), FirstRunMessage);
    const QStringList log = m_run->log();
    const qsizetype setUp = log.indexOf(u"Creating font metrics files. It may take a while, please be patient."_s);
    QCOMPARE(setUp, 3);
    QCOMPARE(log.mid(setUp + 1, 4), (QStringList{u"\u007F\u007F"_s.repeated(12) + u" Done."_s, QString(), QString(),
                                                 u"SAXON: Transforming Vellumor XML to DocBook XML..."_s}));
    QVERIFY(TestSupport::readAll(FontMetrics::ConfigurationFile()).contains(QByteArray("L\0i\0b\0e\0r\0a\0t\0i\0o\0n", 19)));
}

void tst_OutputPDF::logOfTheRun()
{
    const QStringList log = m_run->log();
    const QString result = m_folder + u"output/book_en.pdf"_s;
    QVERIFY2(OutputChecks::endsAsDone(log, result), qPrintable(log.join(u'\n')));
    const qsizetype docBook = log.indexOf(u"SAXON: DocBook XML document was created."_s);
    QVERIFY(docBook > 0);
    QCOMPARE(log.mid(docBook + 1, 7), (QStringList{u"SAXON: Transforming DocBook XML to Formatting Objects..."_s,
                                                   u"SAXON: Formatting Objects file was created."_s, QString(),
                                                   u"FOP: Rendering Formatting Objects to PDF..."_s,
                                                   u"FOP: PDF document was created."_s, QString(), u"OUTPUT: "_s + result}));
    QVERIFY(!m_run->logIsRed());
    QVERIFY(m_run->closeEnabled());
    QVERIFY(m_run->showResultEnabled());
    QCOMPARE(OutputChecks::entries(m_folder + u"output"_s), (QStringList{u"book_en.pdf"_s, u"book_en.xml"_s}));
    for (const QString &scratch : {u"temp"_s, u"vellumor.fo"_s, u"vellumor.pdf"_s})
        QVERIFY2(!QFileInfo::exists(m_folder + scratch), qPrintable(scratch));
}

// Every topic of the printed book with its text, none of the online-only
// ones, and the bookmarks' outline.
void tst_OutputPDF::pdfHoldsThePrintedBook()
{
    const QString pdf = m_folder + u"output/book_en.pdf"_s;
    const QString text = OutputChecks::pdfText(pdf).simplified();
    QCOMPARE(OutputChecks::titleMismatch(text, m_folder, u"en"_s, u"print"_s), QString());
    for (const QString &paragraph : SampleProject::chapterOpenings(m_folder, u"en"_s))
        QVERIFY2(text.contains(paragraph), qPrintable(paragraph));
    QVERIFY(TestSupport::readAll(pdf).contains("/Outlines"));
}

// Every font the PDF uses, the titles' and the table of contents' too.
void tst_OutputPDF::facesAreEmbedded()
{
    const QString pdf = m_folder + u"output/book_en.pdf"_s;
    QVERIFY(OutputChecks::pdfFonts(pdf).filter(u"+Liberation"_s).size() >= 2);
    QCOMPARE(OutputChecks::fontsNotEmbedded(pdf), QStringList());
}

// The kept DocBook copy refers to the PDF's cover and to no other kind's.
void tst_OutputPDF::coverIsThePrintedBooksOwn()
{
    const QByteArray docBook = TestSupport::readAll(m_folder + u"output/book_en.xml"_s);
    QVERIFY(docBook.contains(coverOf(OutputKind::PDF).toUtf8()));
    for (int kind : {OutputKind::HTMLHelp, OutputKind::HTML, OutputKind::HTMLFrames})
        QVERIFY2(!docBook.contains(coverOf(kind).toUtf8()), qPrintable(coverOf(kind)));
}

void tst_OutputPDF::resultsReplaceOlderOnes()
{
    QVERIFY(TestSupport::readAll(m_folder + u"output/book_en.pdf"_s).startsWith("%PDF"));
    QCOMPARE(OutputChecks::docBookErrors(m_folder + u"output/book_en.xml"_s), QString());
}

// Once set up, the fonts stay as they are; an unchecked kept copy is not written.
void tst_OutputPDF::secondRunSetsUpNothing()
{
    const QByteArray configuration = TestSupport::readAll(FontMetrics::ConfigurationFile());
    const QByteArray kept = TestSupport::readAll(m_folder + u"output/book_en.xml"_s);
    ScopedScriptedDialogs dialogs;
    dialogs.answer(Dialogs::Yes);
    OutputDialogRun run(m_dir.filePath(u"Sample.vlp"_s));
    run.run(u"English"_s, OutputKind::PDF);
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(OutputChecks::endsAsDone(run.log(), m_folder + u"output/book_en.pdf"_s));
    QVERIFY(run.log().filter(u"font metrics"_s).isEmpty());
    QCOMPARE(TestSupport::readAll(FontMetrics::ConfigurationFile()), configuration);
    QCOMPARE(TestSupport::readAll(m_folder + u"output/book_en.xml"_s), kept);
}

// A formatting-objects file and a PDF left by a run that ended unexpectedly
// are there beforehand; they must not pass for this run's, and the older
// result stays.
void tst_OutputPDF::failures_data()
{
    QTest::addColumn<FailingRun::Spoiled>("spoiled");
    QTest::addColumn<QString>("cancelAt");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("said"); // the tool's words the log shows; "" none
    QTest::newRow("broken fop.jar") << FailingRun::Spoiled{{u"fop/fop.jar"_s, "not a jar"}} << QString()
                                    << u"FOP: PDF document was not created!!!"_s
                                    << u"    Error: Could not find or load main class org.apache.fop.cli.Main"_s;
    QTest::newRow("layer Saxon rejects") << FailingRun::Spoiled{{u"xsl/docbook/vellumor/fo.xsl"_s, "<xsl:stylesheet>broken"}}
                                         << QString() << u"SAXON: Formatting Objects file was not created!!!"_s
                                         << u"    Transformation failed: Failed to compile stylesheet. 1 error detected."_s;
    QTest::newRow("cancel during FOP") << FailingRun::Spoiled{} << u"FOP: Rendering"_s << u"Output was cancelled!"_s
                                       << QString();
}

void tst_OutputPDF::failures()
{
    QFETCH(FailingRun::Spoiled, spoiled);
    QFETCH(QString, cancelAt);
    QFETCH(QString, line);
    QFETCH(QString, said);
    FailingRun failing(spoiled, cancelAt);
    QVERIFY(failing.prepared());
    const QString folder = failing.folder();
    QVERIFY(QDir().mkpath(folder + u"output"_s));
    QVERIFY(TestSupport::writeAll(folder + u"output/book_en.pdf"_s, OldResult));
    QVERIFY(TestSupport::writeAll(folder + u"vellumor.pdf"_s, "stale"));
    QVERIFY(TestSupport::writeAll(folder + u"vellumor.fo"_s, "stale"));
    failing.run(OutputKind::PDF, line);
    if (QTest::currentTestFailed())
        return;
    // The failed step's tool in its own words, just before the step's red line.
    const QStringList log = failing.log();
    const QStringList toolWords = log.filter(QRegularExpression(u"^    "_s));
    if (said.isEmpty()) {
        QCOMPARE(toolWords, QStringList());
        return;
    }
    QVERIFY2(toolWords.contains(said), qPrintable(log.join(u'\n')));
    QCOMPARE(log.at(log.size() - 2), toolWords.last());
    for (const QString &scratch : {u"vellumor.fo"_s, u"vellumor.pdf"_s})
        QVERIFY2(!QFileInfo::exists(folder + scratch), qPrintable(scratch));
    QCOMPARE(OutputChecks::entries(folder + u"output"_s), QStringList{u"book_en.pdf"_s});
    QCOMPARE(TestSupport::readAll(folder + u"output/book_en.pdf"_s), OldResult);
}

QTEST_MAIN(tst_OutputPDF)
#include "tst_outputpdf.moc"
