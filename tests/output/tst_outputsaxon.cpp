/*
 * Checks each stylesheet layer that OutputLayer builds by running it through Saxon under java,
 * over a fixture DocBook and over the sample's DocBook. Each data row names a source, an output
 * kind, whether every check box is set, an optional -o file, the file the run must leave behind
 * and texts that file must hold. initTestCase must run before the rows, because it produces the
 * sample DocBook that the "sample" rows refer to by name. Every row works in its own temporary
 * folder, and that folder is also the process's working folder.
 */
#include "common/TestSupport.h"
#include "output/OutputKind.h"
#include "output/OutputLayer.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/sys/ExternalProcess.h"
#include "support/DocBookRun.h"
#include "support/OutputTestSupport.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The layers as the builds write them (UTF-16 LE with a byte-order mark,
// one line and CR LF) drive the real Saxon over a small DocBook book and
// over the DocBook made from the sample project.
class tst_OutputSaxon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layerDrivesSaxon_data();
    void layerDrivesSaxon();

private:
    QTemporaryDir m_sample;
    QString m_sampleDocBook;
};

namespace {

// Build folder holding saxon/saxon.jar. It is given to OutputLayer, used for the class path and
// exported in initTestCase.
const QString ProgramFolder = QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR);

// Starts from the defaults and sets every check box to 1 wherever it exists. Single covers
// controls with one copy, and 0 to 3 cover the per-tab copies. has() filters out the pairs a
// control lacks.
OutputSettings everyBoxSet()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    for (const OutputControls::Info &info : OutputControls::all()) {
        for (int index : {OutputSettings::Single, 0, 1, 2, 3}) {
            if (info.kind == OutputControls::Kind::Check && OutputControls::has(info.id, index))
                settings.setCheck(info.id, index, 1);
        }
    }
    return settings;
}

// Only HTMLHelp, PDF and HTML have their own getter. Any other kind, HTMLFrames included, falls
// through to the framed HTML layer.
QString layer(const OutputSettings &settings, int kind)
{
    const OutputLayer builder(settings, ProgramFolder, false);
    switch (kind) {
    case OutputKind::HTMLHelp: return builder.GetHHStylesheet();
    case OutputKind::PDF: return builder.GetPDFStylesheet();
    case OutputKind::HTML: return builder.GetHTMLStylesheet();
    default: return builder.GetHTMLFramesStylesheet();
    }
}

} // namespace

void tst_OutputSaxon::initTestCase()
{
    // Sets the variable to the same folder the layers and the Saxon class path use, before the
    // sample is transformed.
    qputenv("VELLUMOR_PROGRAM_DIR", QFile::encodeName(ProgramFolder));
    // The sample tree is copied into m_sample, so the transform works on a copy.
    QVERIFY(TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample/Sample"), m_sample.path()));
    // The returned string is passed to Saxon as the input file in layerDrivesSaxon. An empty
    // string means the transform failed, and then no "sample" row can run.
    m_sampleDocBook = DocBookRun::transform(m_sample.filePath(u"book.xml"_s), u"en"_s, u"online"_s, QString());
    QVERIFY(!m_sampleDocBook.isEmpty());
}

void tst_OutputSaxon::layerDrivesSaxon_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("allSet");
    QTest::addColumn<QString>("output");   // the -o file, or none
    QTest::addColumn<QString>("result");   // the file the run must produce
    QTest::addColumn<QStringList>("pieces"); // texts the result holds
    const QString fixture = TestSupport::fixture(u"output/docbook.xml"_s);
    // Each fixture row runs twice, once with defaults and once with every box set. The expected
    // pieces differ, so the test shows the settings reach the output.
    for (bool allSet : {false, true}) {
        const char *settings = allSet ? "every box set" : "defaults";
        // HTML Help takes no -o. The stylesheet itself writes htmlhelp.hhp into the working
        // folder.
        QTest::addRow("HTML Help, %s", settings)
            << fixture << int(OutputKind::HTMLHelp) << allSet << QString() << u"htmlhelp.hhp"_s << QStringList{u"index.html"_s};
        QTest::addRow("PDF, %s", settings)
            << fixture << int(OutputKind::PDF) << allSet << u"vellumor.fo"_s << u"vellumor.fo"_s
            << (allSet ? QStringList{u"<fo:root"_s, u"fo:bookmark-tree"_s, u"font-family=\"serif\""_s}
                       : QStringList{u"<fo:root"_s, u"fo:bookmark-tree"_s, u"Ledger Help"_s});
        QTest::addRow("HTML, %s", settings)
            << fixture << int(OutputKind::HTML) << allSet << u"book.html"_s << u"book.html"_s
            << (allSet ? QStringList{u"h2.title{font: bold italic 18pt"_s, u"text-decoration: underline"_s}
                       : QStringList{u"h1.title{font: bold 24pt"_s, u"Ledger Help"_s});
        // The pages go to the working folder; the left pane carries the layer's style sheet.
        QTest::addRow("framed HTML, %s", settings)
            << fixture << int(OutputKind::HTMLFrames) << allSet << QString() << u"toc.html"_s
            << (allSet ? QStringList{u"a{font: bold italic 10pt Arial,Helvetica,Lucida,sans-serif; text-decoration: underline; "_s}
                       : QStringList{u"a{font: bold 10pt Arial,Helvetica,Lucida,sans-serif; text-decoration: none; "
                                     "color: 000080; background-color: FFFFFF}"_s});
    }
    // The sample's DocBook (made in initTestCase) with the defaults.
    const QString sample = u"sample"_s;
    // The sample rows use the defaults only. Their pieces include the sample book's title, which
    // the fixture lacks.
    QTest::newRow("HTML Help, sample") << sample << int(OutputKind::HTMLHelp) << false << QString() << u"htmlhelp.hhp"_s
                                       << QStringList{u"index.html"_s};
    QTest::newRow("PDF, sample") << sample << int(OutputKind::PDF) << false << u"vellumor.fo"_s << u"vellumor.fo"_s
                                 << QStringList{u"<fo:root"_s, u"HomeLedger Help"_s};
    QTest::newRow("HTML, sample") << sample << int(OutputKind::HTML) << false << u"book.html"_s << u"book.html"_s
                                  << QStringList{u"h1.title{font: bold 24pt"_s, u"HomeLedger Help"_s};
    QTest::newRow("framed HTML, sample") << sample << int(OutputKind::HTMLFrames) << false << QString() << u"toc.html"_s
                                         << QStringList{u"HomeLedger Help"_s};
}

void tst_OutputSaxon::layerDrivesSaxon()
{
    QFETCH(QString, source);
    QFETCH(int, kind);
    QFETCH(bool, allSet);
    QFETCH(QString, output);
    QFETCH(QString, result);
    QFETCH(QStringList, pieces);
    QTemporaryDir folder;
    // The layer goes into the row's own folder, so rows never share a stylesheet file.
    const QString layerFile = folder.filePath(u"vellumor_temp.xsl"_s);
    // The trailing CR LF makes the file end the way the builds write it. A failed write stops the
    // row before java starts.
    QVERIFY(Utf16Writer::replace(layerFile, layer(allSet ? everyBoxSet() : OutputTestSupport::defaultSettings(), kind)
                                                + u"\r\n"_s));
    // Runs Saxon's StyleSheet main class straight from the jar in the program folder.
    QStringList arguments{u"-cp"_s, ProgramFolder + u"/saxon/saxon.jar"_s, u"com.icl.saxon.StyleSheet"_s};
    // Without -o, Saxon's output goes wherever the stylesheet sends it, relative to the working
    // folder set below.
    if (!output.isEmpty())
        arguments << u"-o"_s << folder.filePath(output);
    // The "sample" sentinel is swapped for the path of the DocBook made in initTestCase. Other
    // sources are used as given.
    arguments << (source == u"sample" ? m_sampleDocBook : source) << layerFile;
    const ExternalProcess::Result run = ExternalProcess::run(u"java"_s, arguments, folder.path());
    // This checks only that java was launched. The exit code is not checked; the result file's
    // presence is the verdict, and the process output explains a failure.
    QVERIFY2(run.started, qPrintable(run.errorString));
    QVERIFY2(QFile::exists(folder.filePath(result)), qPrintable(run.output));
    // Framed HTML must also leave index.html next to toc.html.
    if (kind == OutputKind::HTMLFrames)
        QVERIFY(QFile::exists(folder.filePath(u"index.html"_s)));
    // The result is decoded as UTF-8 before the pieces are searched for.
    const QString text = QString::fromUtf8(TestSupport::readAll(folder.filePath(result)));
    for (const QString &piece : pieces)
        QVERIFY2(text.contains(piece), qPrintable(piece));
}

QTEST_MAIN(tst_OutputSaxon)
#include "tst_outputsaxon.moc"
