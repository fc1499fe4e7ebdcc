// Content FOP cannot fit on the page: a word longer than a line runs off
// its right edge and its end is cut. FOP only warns; the run names the
// topic that holds it and ends with warnings.
#include "common/TestSupport.h"

#include "common/ScriptedDialogs.h"
#include "output/FopOverflows.h"
#include "output/OutputKind.h"
#include "support/LanguageBook.h"
#include "support/OutputChecks.h"
#include "support/OutputDialogRun.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString LineOverflow = u"The contents of fo:block line 1 exceed the available area in the inline-progression direction "
                             "by more than 50 points."_s;

} // namespace

class tst_OutputOverflow : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void namesTheTopic();
    void overflowingWord();
};

// FOP's words as its logger writes them, with the place of the element.
void tst_OutputOverflow::read_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("places"); // line and column of each
    const QString logger = u"[main] \u001b[1;33mWARNING\u001b[m org.apache.fop.apps.FOUserAgent - "_s;
    QTest::newRow("none") << logger + u"Rendered page #1.\n"_s << QStringList() << QList<int>();
    QTest::newRow("a line too long") << logger + LineOverflow + u" (See position 212:40)\n"_s << QStringList{LineOverflow}
                                     << QList<int>{212, 40};
    QTest::newRow("a page, no place")
        << u"WARNING: The contents of fo:region-body on page 3 exceed its viewport by 3277279 millipoints. "
           "(no context info available)\r\n"_s
        << QStringList{u"The contents of fo:region-body on page 3 exceed its viewport by 3277279 millipoints."_s}
        << QList<int>{0, 0};
    QTest::newRow("a table, then a glyph")
        << logger + u"The extent in inline-progression-direction (width) of a fo:table is bigger than the available space "
                    "(600000mpt > 450000mpt). (See position 9:3)\n"_s
               + logger + u"Glyph \"ก\" (0xe01, kokaithai) not available in font \"DejaVuSans\".\n"_s
        << QStringList{u"The extent in inline-progression-direction (width) of a fo:table is bigger than the available "
                       "space (600000mpt > 450000mpt)."_s}
        << QList<int>{9, 3};
}

void tst_OutputOverflow::read()
{
    QFETCH(QString, log);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, places);
    const QList<FopOverflows::Warning> warnings = FopOverflows::read(log);
    QCOMPARE(warnings.size(), texts.size());
    for (qsizetype warning = 0; warning < warnings.size(); ++warning) {
        QCOMPARE(warnings.at(warning).text, texts.at(warning));
        QCOMPARE(warnings.at(warning).line, places.at(2 * warning));
        QCOMPARE(warnings.at(warning).column, places.at(2 * warning + 1));
    }
}

// The element FOP names lies in a topic's block, or in a block inside it,
// or outside every topic; a topic is named once.
void tst_OutputOverflow::namesTheTopic()
{
    QTemporaryDir dir;
    const QString docBook = dir.filePath(u"vellumor.xml"_s);
    const QString fo = dir.filePath(u"vellumor.fo"_s);
    QVERIFY(TestSupport::writeAll(docBook, "<book><bookinfo><title>B</title></bookinfo><chapter><title>C</title>"
                                           "<section id=\"topic1\"><title>First</title><para>a</para></section>"
                                           "<section id=\"topic2\"><title>Second</title>"
                                           "<section id=\"topic3\"><title>Inner</title><para>b</para></section>"
                                           "</section></chapter></book>"));
    // Each block on a line of its own: FOP names the line and the column after its start tag or its text.
    QVERIFY(TestSupport::writeAll(fo, "<root>\n"
                                      "<block>contents</block>\n"
                                      "<block id=\"topic1\">\n"
                                      "<block>too long</block>\n"
                                      "</block>\n"
                                      "<block id=\"topic2\">\n"
                                      "<block id=\"topic3\">\n"
                                      "<block>too long</block>\n"
                                      "</block>\n"
                                      "<block>too long</block>\n"
                                      "</block>\n"
                                      "</root>\n"));
    // W4 names where the text of the last block of "Second" ends.
    const QList<FopOverflows::Warning> warnings{
        {u"W1"_s, 8, 8}, {u"W2"_s, 2, 8}, {u"W3"_s, 4, 8}, {u"W4"_s, 10, 16}, {u"W5"_s, 4, 8}, {u"W6"_s, 0, 0}};
    const QString cut = u" does not fit the page and is cut off (FOP: \"%1\")"_s;
    QCOMPARE(FopOverflows::describe(docBook, fo, warnings),
             (QStringList{u"Content of topic \"Inner\""_s + cut.arg(u"W1"_s), u"Content outside the topics"_s + cut.arg(u"W2"_s),
                          u"Content of topic \"First\""_s + cut.arg(u"W3"_s), u"Content of topic \"Second\""_s + cut.arg(u"W4"_s),
                          u"Content outside the topics"_s + cut.arg(u"W6"_s)}));
    QCOMPARE(FopOverflows::describe(docBook, fo, {}), QStringList());
}

// A word of 67 capitals in the second topic, wider than a line of A4,
// through the real Saxon and FOP.
void tst_OutputOverflow::overflowingWord()
{
    QTemporaryDir home;
    QTemporaryDir dir;
    OutputDialogRun::useHome(home.path());
    const QString word = u"RINDFLEISCHETIKETTIERUNGSUEBERWACHUNGSAUFGABENUEBERTRAGUNGSGESETZES"_s;
    QCOMPARE(word.size(), 67);
    const LanguageBook book{u"English"_s, u"en"_s, u"Words"_s, u"Long and short"_s,
                            {{u"Short words"_s, u"short"_s, u"Every word of this topic fits on its line."_s},
                             {u"Long words"_s, u"long"_s, u"The law is called "_s + word + u" in full."_s}}};
    ScopedScriptedDialogs dialogs;
    const std::unique_ptr<OutputDialogRun> run = OutputDialogRun::ofBook(book, dir.path(), OutputKind::PDF);
    QVERIFY(run);
    const QStringList log = run->log();
    const QString pdf = dir.filePath(u"Book/output/book_en.pdf"_s);
    QVERIFY2(log.contains(u"FOP: PDF document was created with warnings!"_s), qPrintable(log.join(u'\n')));
    const QStringList cut = log.filter(u"does not fit the page and is cut off"_s);
    QVERIFY2(cut.size() == 1, qPrintable(log.join(u'\n')));
    QVERIFY2(cut.first().startsWith(u"    Content of topic \"Long words\" does not fit the page and is cut off (FOP: \"The contents of"_s),
             qPrintable(cut.first()));
    QVERIFY(OutputChecks::endsAs(log, pdf, u"Done with warnings: content does not fit the page in 1 place"_s));
    QVERIFY(run->logIsRed());
}

QTEST_MAIN(tst_OutputOverflow)
#include "tst_outputoverflow.moc"
