// Our chunking and label templates make the pages, contents, index and
// labels DocBook's own stylesheets make: the HTML Help sources, the framed
// pages, the formatting objects of the PDF and the single page of a small
// book, made once with the installed layers and once with our templates
// taken out of a copy of the program folder, are the same files, byte for
// byte.
#include "common/TestSupport.h"

#include "output/HtmlHelpSources.h"
#include "output/OutputKind.h"
#include "output/OutputLayer.h"
#include "platform/sys/ExternalProcess.h"
#include "support/DocBookRun.h"
#include "support/OutputTestSupport.h"
#include "support/ProgramMirror.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using OutputControls::Control;
using Change = std::function<void(OutputSettings &)>;
// Registers the settings-change callable as a metatype, so a QTest data column can carry one per
// row.
Q_DECLARE_METATYPE(Change)

namespace {

// The build's program folder: its templates make the "ours" pages, and it also supplies the Saxon
// jar for both runs.
const QString BuildProgramFolder = QStringLiteral(VELLUMOR_BUILD_PROGRAM_DIR);
// Every title and topic block is written in both languages, so either language can be picked when
// the DocBook document is made.
const QStringList Languages{u"en"_s, u"de"_s};

// The program folder without our templates: DocBook's stylesheets alone.
const QByteArray EmptyStylesheet = "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"/>";
// A stylesheet that only imports one of DocBook's own stylesheets, by a path relative to the file
// it replaces, for example "../fo/docbook.xsl".
QByteArray plainImport(const char *stylesheet)
{
    return QByteArray("<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"><xsl:import href=\"")
           + stylesheet + "\"/></xsl:stylesheet>";
}

// One title per language with the language appended. For example, "Topic 3" gives a title "Topic 3
// (en)" with lang en and "Topic 3 (de)" with lang de.
QString titles(const QString &text)
{
    QString out;
    for (const QString &language : Languages)
        out += u"<title lang=\"%1\">%2 (%1)</title>"_s.arg(language, text);
    return out;
}

// A topic with a paragraph linking the next topic, a picture, a table and
// index terms; the same main term stands alone in one topic and with a
// sub-term in others, and one main term comes only with sub-terms.
QString topic(int number)
{
    const QString n = QString::number(number);
    QString blocks;
    for (const QString &language : Languages) {
        blocks += u"<onelang lang=\"%1\">"_s.arg(language);
        // Topics 3, 6, 9 and so on get Shared with an empty secondary term, so Shared stands alone
        // there. Every other topic pairs it with "Part n".
        blocks += number % 3 == 0 ? u"<index><primary>Shared</primary><secondary></secondary></index>"_s
                                  : u"<index><primary>Shared</primary><secondary>Part %1</secondary></index>"_s.arg(n);
        // Topics 1, 5, 9 and so on add a main term per language that comes only with a sub-term.
        if (number % 4 == 1)
            blocks += u"<index><primary>Lonely %1</primary><secondary>Only %1</secondary></index>"_s.arg(language);
        // Each topic links the id of topic n+1, so the text, picture and table differ per topic
        // and per language.
        blocks += u"<p>Text %1 (%2), see <link ref=\"topic%3\"></link>.</p>"_s.arg(n, language, QString::number(number + 1))
                  + u"<image file=\"img\\%1\\p%2.png\" format=\"PNG\" scale=\"100\">Picture %2</image>"_s.arg(language, n)
                  + u"<table border=\"all\" colnumber=\"2\"><col width=\"1\"></col><col width=\"2\"></col>"
                    "<header><cell>Name</cell><cell>Value</cell></header>"
                    "<row><cell align=\"left\">Width</cell><cell><p>%1</p></cell></row><title>Table %1</title></table>"_s.arg(n)
                  + u"</onelang>"_s;
    }
    return u"<topic id=\"topic%1\">%2%3</topic>"_s.arg(n, titles(u"Topic "_s + n), blocks);
}

// Topics in a subchapter holding a subchapter holding a subchapter: three
// levels of nesting below the chapter.
QString nested(int &topics, int &subchapters, int depth)
{
    // Both counters run across the whole book, so every topic and subchapter id is unique. Depth 3
    // makes sub1, then sub2 inside it, then sub3 inside that.
    const QString number = QString::number(++subchapters);
    QString text = u"<subchapter id=\"sub%1\">%2"_s.arg(number, titles(u"Section "_s + number));
    for (int i = 0; i < 2; ++i)
        text += topic(++topics);
    // Recursion ends at depth 1. Each subchapter gets two topics, then its inner subchapter, then
    // one more topic. Depth 3 therefore holds 2+2+3+1+1 = 9 topics.
    if (depth > 1)
        text += nested(topics, subchapters, depth - 1);
    text += topic(++topics);
    return text + u"</subchapter>"_s;
}

// Writes the book and its chapter files into folder; the book file.
QString writeBook(const QString &folder)
{
    // Four chapters: one with no topics, one flat with two topics, one with a topic followed by
    // subchapters three deep and one deep, and one whose only content is a subchapter two deep.
    // That comes to 21 topics in all.
    int topics = 0;
    int subchapters = 0;
    QStringList chapters;
    chapters << u"<chapter>"_s + titles(u"Empty"_s) + u"</chapter>"_s;
    QString flat = u"<chapter>"_s + titles(u"Flat"_s);
    for (int i = 0; i < 2; ++i)
        flat += topic(++topics);
    chapters << flat + u"</chapter>"_s;
    QString deep = u"<chapter>"_s + titles(u"Deep"_s) + topic(++topics);
    deep += nested(topics, subchapters, 3);
    deep += nested(topics, subchapters, 1);
    chapters << deep + u"</chapter>"_s;
    chapters << u"<chapter>"_s + titles(u"Last"_s) + nested(topics, subchapters, 2) + u"</chapter>"_s;
    QString entities, references;
    // Each chapter goes into its own file, chapterN.xml, and is pulled into the book by an
    // external entity declared in the DOCTYPE's internal subset.
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        const QString name = u"chapter%1"_s.arg(c + 1);
        if (!TestSupport::writeAll(folder + u'/' + name + u".xml"_s, chapters[c].toUtf8()))
            return {};
        entities += u"<!ENTITY %1 SYSTEM \"%1.xml\">"_s.arg(name);
        references += u'&' + name + u';';
    }
    const QString book = u"<?xml version=\"1.0\"?><!DOCTYPE book [<!ELEMENT book (title*,author,version,date,time)>"
                         "<!ELEMENT title (#PCDATA)><!ELEMENT author (#PCDATA)><!ELEMENT version (#PCDATA)>"
                         "<!ELEMENT date (#PCDATA)><!ELEMENT time (#PCDATA)><!ATTLIST title lang CDATA #REQUIRED>"_s
                         + entities + u"]><book>"_s + titles(u"Nested Book"_s)
                         + u"<author>A</author><version>1</version><date>1.2.2024</date><time>10:00</time>"_s + references
                         + u"</book>"_s;
    const QString bookFile = folder + u"/book.xml"_s;
    // An empty path reports a failed write, which initTestCase checks.
    return TestSupport::writeAll(bookFile, book.toUtf8()) ? bookFile : QString();
}

// Builds the layer stylesheet text for kind from settings. programFolder decides whose templates
// it uses. Any kind other than HTML Help, PDF and single-page HTML gets the framed stylesheet.
QString layer(int kind, const OutputSettings &settings, const QString &programFolder)
{
    const OutputLayer builder(settings, programFolder, false);
    switch (kind) {
    case OutputKind::HTMLHelp: return builder.GetHHStylesheet();
    case OutputKind::PDF: return builder.GetPDFStylesheet();
    case OutputKind::HTML: return builder.GetHTMLStylesheet();
    default: return builder.GetHTMLFramesStylesheet();
    }
}

// Saxon's run of the layer over the DocBook document into folder, as the
// output run makes it; Saxon's output when it fails.
QString makePages(const QString &docBook, const QString &layerText, int kind, const QString &folder)
{
    // The layer file sits beside the output folder and is named after it: for row/plain it is
    // row/plain.xsl. This keeps it out of the folders that firstDifference compares.
    const QString layerFile = folder + u"/../"_s + QDir(folder).dirName() + u".xsl"_s;
    if (!QDir().mkpath(folder) || !TestSupport::writeAll(layerFile, layerText.toUtf8()))
        return u"cannot write "_s + layerFile;
    // The tree the output run has Saxon build.
    QStringList arguments{u"-jar"_s, BuildProgramFolder + u"/saxon/saxon.jar"_s, u"-ds"_s};
    // The formatting objects and the single page are one file.
    if (kind == OutputKind::PDF || kind == OutputKind::HTML)
        arguments << u"-o"_s << folder + u"/result"_s;
    arguments << docBook << layerFile;
    // HTML Help runs also get HtmlHelpSources' Saxon parameters, the same for the plain and the
    // ours run.
    if (kind == OutputKind::HTMLHelp)
        arguments << HtmlHelpSources::saxonParameters();
    // Saxon runs with folder as its working folder. Only the single-file kinds get an -o target
    // inside it.
    const ExternalProcess::Result run = ExternalProcess::run(u"java"_s, arguments, folder);
    // A run that failed to start or exited non-zero returns the start error followed by Saxon's
    // output, which becomes the failure message.
    return run.started && run.exitCode == 0 ? QString() : run.errorString + run.output;
}

// The first file that differs between the two folders, or is in one only; "" when none.
QString firstDifference(const QString &expected, const QString &actual)
{
    // Collects the expected folder's files as relative paths. Extra files in actual are reported
    // first. Then, in sorted order, the first file that is missing or has different bytes.
    QStringList names;
    for (QDirIterator it(expected, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        names << QDir(expected).relativeFilePath(it.next());
    for (QDirIterator it(actual, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString name = QDir(actual).relativeFilePath(it.next());
        if (!names.contains(name))
            return name + u" is made only with our templates"_s;
    }
    names.sort();
    for (const QString &name : std::as_const(names)) {
        if (!QFileInfo::exists(actual + u'/' + name))
            return name + u" is missing"_s;
        if (TestSupport::readAll(expected + u'/' + name) != TestSupport::readAll(actual + u'/' + name))
            return name + u" differs"_s;
    }
    // Two empty folders would otherwise count as equal, so making no files at all is reported as a
    // failure.
    return names.isEmpty() ? u"no pages were made"_s : QString();
}

} // namespace

// Runs each output kind twice over the same DocBook document: once with a program folder whose
// chunking and label templates are swapped out, and once with the build's own. Both runs must make
// identical files.
class tst_ChunkedPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void samePages_data();
    void samePages();

private:
    // The book's DocBook document for the language and output, made once.
    QString docBookOf(const QString &language, const QString &out);

    // Holds the plain mirror, the book, the cached DocBook documents and every row's page folders
    // for the whole run. It is removed when the test object goes.
    QTemporaryDir m_dir;
    QString m_plainProgram;
    QString m_bookFile;
};

void tst_ChunkedPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plainProgram = m_dir.filePath(u"plain"_s);
    // Our chunk and label templates become empty stylesheets. The HTML Help, FO and HTML layer
    // stylesheets become plain imports of DocBook's own, so the plain run uses DocBook's
    // stylesheets alone. Everything else stays linked to the build.
    QVERIFY(ProgramMirror::make(m_plainProgram, {},
                                {{u"xsl/docbook/vellumor/chunk.xsl"_s, EmptyStylesheet},
                                 {u"xsl/docbook/vellumor/labels.xsl"_s, EmptyStylesheet},
                                 {u"xsl/docbook/vellumor/htmlhelp.xsl"_s, plainImport("../htmlhelp/htmlhelp.xsl")},
                                 {u"xsl/docbook/vellumor/fo.xsl"_s, plainImport("../fo/docbook.xsl")},
                                 {u"xsl/docbook/vellumor/html.xsl"_s, plainImport("../html/docbook.xsl")}}));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"book"_s)));
    // The book is written once, before any row runs, and every row transforms the same file.
    m_bookFile = writeBook(m_dir.filePath(u"book"_s));
    QVERIFY(!m_bookFile.isEmpty());
}

QString tst_ChunkedPages::docBookOf(const QString &language, const QString &out)
{
    // DocBook documents are cached per language and output under m_dir, so rows that share them,
    // such as the English online ones, transform the book only once.
    const QString kept = m_dir.filePath(language + u'-' + out + u".xml"_s);
    if (QFileInfo::exists(kept))
        return kept;
    // The transform runs with no cover. Its result is copied into m_dir to be kept, and an empty
    // path means either the transform or the copy failed.
    const QString made = DocBookRun::transform(m_bookFile, language, out, QString());
    return !made.isEmpty() && QFile::copy(made, kept) ? kept : QString();
}

void tst_ChunkedPages::samePages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("out");
    QTest::addColumn<Change>("change");
    const Change none = [](OutputSettings &) {};
    // splitLevel sets the txtToCDepth text of one kind's tab to level, leaving the other tabs at
    // their defaults.
    const auto splitLevel = [](int kind, const QString &level) {
        return Change([=](OutputSettings &settings) { settings.setText(Control::txtToCDepth, kind, level); });
    };
    QTest::newRow("help") << int(OutputKind::HTMLHelp) << u"en"_s << u"online"_s << none;
    QTest::newRow("help, second language") << int(OutputKind::HTMLHelp) << u"de"_s << u"online"_s << none;
    QTest::newRow("help, chapters split only") << int(OutputKind::HTMLHelp) << u"en"_s << u"online"_s
                                               << splitLevel(OutputKind::HTMLHelp, u"1"_s);
    // Sets the depth to 2 and turns on chkToC and chkListFigures on the HTML Help tab.
    QTest::newRow("help, split two deep, contents of the book")
        << int(OutputKind::HTMLHelp) << u"en"_s << u"online"_s
        << Change([=](OutputSettings &settings) {
               splitLevel(OutputKind::HTMLHelp, u"2"_s)(settings);
               settings.setCheck(Control::chkToC, OutputKind::HTMLHelp, 1);
               settings.setCheck(Control::chkListFigures, OutputKind::HTMLHelp, 1);
           });
    QTest::newRow("framed") << int(OutputKind::HTMLFrames) << u"en"_s << u"online"_s << none;
    QTest::newRow("framed, second language, print") << int(OutputKind::HTMLFrames) << u"de"_s << u"print"_s << none;
    // Sets the framed tab's depth to 2 and turns its chkAutoNumber off.
    QTest::newRow("framed, unnumbered, split two deep")
        << int(OutputKind::HTMLFrames) << u"en"_s << u"online"_s
        << Change([=](OutputSettings &settings) {
               splitLevel(OutputKind::HTMLFrames, u"2"_s)(settings);
               settings.setCheck(Control::chkAutoNumber, OutputKind::HTMLFrames, 0);
           });
    const auto unnumbered = [](int kind) {
        return Change([=](OutputSettings &settings) { settings.setCheck(Control::chkAutoNumber, kind, 0); });
    };
    QTest::newRow("PDF") << int(OutputKind::PDF) << u"en"_s << u"print"_s << none;
    QTest::newRow("PDF, second language, unnumbered") << int(OutputKind::PDF) << u"de"_s << u"print"_s
                                                      << unnumbered(OutputKind::PDF);
    QTest::newRow("one page") << int(OutputKind::HTML) << u"en"_s << u"online"_s << none;
    QTest::newRow("one page, unnumbered") << int(OutputKind::HTML) << u"en"_s << u"online"_s << unnumbered(OutputKind::HTML);
}

void tst_ChunkedPages::samePages()
{
    QFETCH(int, kind);
    QFETCH(QString, language);
    QFETCH(QString, out);
    QFETCH(Change, change);
    const QString docBook = docBookOf(language, out);
    QVERIFY(!docBook.isEmpty());
    // Every row starts from the default settings of all four tabs, then applies its own change.
    OutputSettings settings = OutputTestSupport::defaultSettings();
    change(settings);
    // The data tag names the row's folder, with each run of non-word characters made a hyphen. For
    // example, "help, chapters split only" becomes "help-chapters-split-only".
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(u"\\W+"_s), u"-"_s);
    const QString plain = m_dir.filePath(row + u"/plain"_s);
    const QString ours = m_dir.filePath(row + u"/ours"_s);
    // Both runs get the same settings, DocBook document and kind. Only the program folder the
    // layer is built from differs.
    const QString plainFailure = makePages(docBook, layer(kind, settings, m_plainProgram), kind, plain);
    QVERIFY2(plainFailure.isEmpty(), qPrintable(plainFailure));
    const QString ourFailure = makePages(docBook, layer(kind, settings, BuildProgramFolder), kind, ours);
    QVERIFY2(ourFailure.isEmpty(), qPrintable(ourFailure));
    // plain is the expected side, so a file only the build's templates make is reported as made
    // only with our templates.
    const QString difference = firstDifference(plain, ours);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(tst_ChunkedPages)
#include "tst_chunkedpages.moc"
