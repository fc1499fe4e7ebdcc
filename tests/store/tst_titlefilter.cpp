/*
 * Tests the two filters that rewrite one title of a chapter or subchapter in a chapter file: the
 * chapter-update filter and the translator's chapter saver. Each row sets the filter's language,
 * subchapter id, new title text, action and cut element. WorkFile::rewrite then runs the filter
 * over the file, and the test compares the result and the new bytes with the whole expected file.
 * A null expected value means the filter must find nothing and leave the bytes unchanged. The
 * expected files for the fixture are built by joining FilterFixture's pieces (Head, T1, Sub1 …
 * Tail) with one piece edited. The sibling test writes its own UTF-16 XML and also checks that no
 * work file is left behind.
 */
#include "common/TestSupport.h"
#include "store/StructureCommand.h"
#include "store/WorkFile.h"
#include "store/cSAXChapterSaver.h"
#include "store/mCommon.h"
#include "support/FilterFixture.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace ChapterEcho;

class tst_titlefilter : public QObject
{
    Q_OBJECT
private slots:
    // retitles sets the global CurrentLanguage to "xx", so it is cleared here to keep that value
    // out of later tests.
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // expected: the whole new chapter file; null when nothing may change.
    void retitles_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");

        // The edit is made on a copy of the Sub1 piece only, so a nested subchapter with an equal
        // title, which sits in another piece, must come out unchanged.
        const QString sub1 = QString(Sub1).replace(QStringLiteral(">Part<"), QStringLiteral(">Renamed<"));
        QTest::newRow("subchapter holding subchapters, own title only")
            << "subchapter" << "sub1" << int(RetitleSubchapter) << "en" << "Renamed"
            << Head + T1 + sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        const QString sub2 = QString(Sub2).replace(QStringLiteral(">Deep<"), QStringLiteral(">Deeper<"));
        QTest::newRow("nested subchapter")
            << "subchapter" << "sub2" << int(RetitleSubchapter) << "en" << "Deeper"
            << Head + T1 + Sub1 + sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // Only the Head piece is edited, so titles further down that read "Guide" (such as sub4's
        // English title) must stay as they are.
        const QString head = QString(Head).replace(QStringLiteral(">Guide<"), QStringLiteral(">Book<"));
        QTest::newRow("top-level chapter, equal titles below stay")
            << "chapter" << "" << int(RetitleChapter) << "en" << "Book"
            << head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // With language "de" the German title Handbuch in Head is replaced, and the English
        // "Guide" beside it stays.
        const QString headDe = QString(Head).replace(QStringLiteral(">Handbuch<"), QStringLiteral(">Buch<"));
        QTest::newRow("the language's title")
            << "chapter" << "" << int(RetitleChapter) << "de" << "Buch"
            << headDe + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // An empty title element in the requested language is filled in place rather than a second
        // title being added.
        const QString sub4 = QString(Sub4).replace(QStringLiteral("<title lang=\"de\"></title>"), QStringLiteral("<title lang=\"de\">Blatt</title>"));
        QTest::newRow("empty title gets the text")
            << "subchapter" << "sub4" << int(RetitleSubchapter) << "de" << "Blatt"
            << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + sub4 + End + Tail;
        // The filter writes the title text verbatim: "Q &amp; A" appears once escaped in the
        // output, not escaped again.
        const QString sub3 = QString(Sub3).replace(QStringLiteral(">Tail<"), QStringLiteral(">Q &amp; A<"));
        QTest::newRow("title written as given")
            << "subchapter" << "sub3" << int(RetitleSubchapter) << "en" << "Q &amp; A"
            << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + sub3 + Sub4 + End + Tail;
        // With no "fr" title, the new title element goes right after Head, which means after the
        // existing titles and before the first topic T1.
        QTest::newRow("no title in the language: one after the others")
            << "chapter" << "" << int(RetitleChapter) << "fr" << "Livre"
            << Head + u"<title lang=\"fr\">Livre</title>"_s + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + Sub4 + End + Tail;
        // sub4 has nothing after its titles, so the new French title is placed just before its
        // closing tag.
        const QString sub4Fr = QString(Sub4).replace(u"</subchapter>"_s, u"<title lang=\"fr\">Feuille</title></subchapter>"_s);
        QTest::newRow("no title in the language, nothing after the titles")
            << "subchapter" << "sub4" << int(RetitleSubchapter) << "fr" << "Feuille"
            << Head + T1 + Sub1 + Sub2 + T3 + End + T5 + End + T2 + Sub3 + sub4Fr + End + Tail;
        QTest::newRow("unknown subchapter") << "subchapter" << "sub99" << int(RetitleSubchapter) << "en" << "X" << QString();
        // topic1 exists but is a topic, so a cut element of "subchapter" does not match it and the
        // file stays unchanged.
        QTest::newRow("a topic is not a subchapter") << "subchapter" << "topic1" << int(RetitleSubchapter) << "en" << "X" << QString();
        // SaveTopic is not a retitle action, so the filter leaves sub1's title alone.
        QTest::newRow("other actions change nothing") << "subchapter" << "sub1" << int(SaveTopic) << "en" << "X" << QString();
    }

    void retitles()
    {
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(int, action);
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        FilterFixture fixture;
        const QString file = fixture.file(QStringLiteral("chapter.xml"));
        const QByteArray before = TestSupport::readAll(file);
        // The language is the filter's own parameter, whatever CurrentLanguage holds.
        mCommon::CurrentLanguage = QStringLiteral("xx");

        cSAXFileChangeChapterUpdate filter;
        filter.Lang(language);
        // An empty id selects the top-level chapter, so SubID is only set for subchapter rows.
        if (!id.isEmpty())
            filter.SubID(id);
        filter.xmlIn(title);
        filter.Action(action);
        filter.CutElement(element);
        // The WorkFile is tied to the project file in the fixture's project folder, while the file
        // being rewritten is the chapter file.
        const WorkFile::Result result = WorkFile(fixture.projectFolder() + QStringLiteral("vellumor.xml")).rewrite(file, filter);

        // checkRewrite receives the original bytes so that a row with a null expected value can be
        // checked against them.
        fixture.checkRewrite(result, file, before, expected);
    }

    // Translator's saver over subchapters side by side: only the German title
    // of the one asked for changes, whatever runs its text came in.
    void retitlesAmongSiblings_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        // The chapter's own English and German titles; the German one, "K", only changes in the
        // chapter row.
        const QString head = u"<chapter><title lang=\"en\">C</title><title lang=\"de\">K</title>"_s;
        // Each subchapter's English title is its id, and its topic also has a German title. Only
        // the subchapter's own German title may change, never the topic's.
        const auto sub = [](const QString &id, const QString &german) {
            return u"<subchapter id=\""_s + id + u"\"><title lang=\"en\">"_s + id + u"</title><title lang=\"de\">"_s + german
                   + u"</title><topic id=\"t"_s + id + u"\"><title lang=\"de\" state=\"complete\" stamp=\"s\">"_s + id
                   + u"</title></topic></subchapter>"_s;
        };
        // Three siblings let the first, middle and last positions be checked against the same
        // source.
        const QString three = head + sub(u"a"_s, u"A"_s) + sub(u"b"_s, u"B"_s) + sub(u"c"_s, u"C"_s) + u"</chapter>"_s;
        QTest::newRow("first subchapter") << three << u"subchapter"_s << u"a"_s
                                          << head + sub(u"a"_s, u"Neu"_s) + sub(u"b"_s, u"B"_s) + sub(u"c"_s, u"C"_s) + u"</chapter>"_s;
        QTest::newRow("middle subchapter") << three << u"subchapter"_s << u"b"_s
                                           << head + sub(u"a"_s, u"A"_s) + sub(u"b"_s, u"Neu"_s) + sub(u"c"_s, u"C"_s) + u"</chapter>"_s;
        QTest::newRow("last subchapter") << three << u"subchapter"_s << u"c"_s
                                         << head + sub(u"a"_s, u"A"_s) + sub(u"b"_s, u"B"_s) + sub(u"c"_s, u"Neu"_s) + u"</chapter>"_s;
        const QString only = head + sub(u"a"_s, u"A"_s) + u"</chapter>"_s;
        QTest::newRow("only subchapter") << only << u"subchapter"_s << u"a"_s
                                         << head + sub(u"a"_s, u"Neu"_s) + u"</chapter>"_s;
        QTest::newRow("top-level chapter, its subchapters stay") << three << u"chapter"_s << QString()
            << u"<chapter><title lang=\"en\">C</title><title lang=\"de\">Neu</title>"_s + sub(u"a"_s, u"A"_s)
                   + sub(u"b"_s, u"B"_s) + sub(u"c"_s, u"C"_s) + u"</chapter>"_s;
        // The rewritten file drops the XML declaration and the comment before the root. The German
        // title's text, split by a comment and a processing instruction, is replaced as a whole.
        QTest::newRow("title text in several runs, declaration and comments dropped")
            << u"<?xml version=\"1.0\"?><!-- c --><chapter><title lang=\"en\">C</title>"
               "<title lang=\"de\">Hand<!-- x -->bu<?pi?>ch</title></chapter>"_s
            << u"chapter"_s << QString() << u"<chapter><title lang=\"en\">C</title><title lang=\"de\">Neu</title></chapter>"_s;
        // The added German title follows the existing English title and comes before the topic.
        QTest::newRow("no German title: one is added")
            << u"<chapter><subchapter id=\"a\"><title lang=\"en\">A</title><topic id=\"t\"></topic></subchapter></chapter>"_s
            << u"subchapter"_s << u"a"_s
            << u"<chapter><subchapter id=\"a\"><title lang=\"en\">A</title><title lang=\"de\">Neu</title><topic id=\"t\"></topic></subchapter></chapter>"_s;
        QTest::newRow("unknown subchapter: unchanged") << only << u"subchapter"_s << u"z"_s << QString();
    }

    void retitlesAmongSiblings()
    {
        QFETCH(QString, source);
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        FilterFixture fixture;
        const QString file = fixture.file(u"siblings.xml"_s);
        // The source is written as UTF-16 because the expected bytes are compared in that
        // encoding.
        QVERIFY(TestSupport::writeAll(file, FilterFixture::utf16(source)));
        const QByteArray before = TestSupport::readAll(file);

        cSAXChapterSaver saver;
        saver.SubID(id);
        saver.CutElement(element);
        // The action follows the cut element: RetitleChapter for "chapter", RetitleSubchapter
        // otherwise.
        saver.Action(element == u"chapter"_s ? RetitleChapter : RetitleSubchapter);
        saver.Lang(u"de"_s);
        saver.xmlIn(u"Neu"_s);
        // freshBeside gives a work file next to the target. The check below requires that it no
        // longer exists after rewrite, whatever the result.
        WorkFile work = WorkFile::freshBeside(file);
        const WorkFile::Result result = work.rewrite(file, saver);

        // A null expected value means the filter must report NotFound and the file keep its bytes.
        if (expected.isNull()) {
            QCOMPARE(result, WorkFile::NotFound);
            QCOMPARE(TestSupport::readAll(file), before);
        } else {
            QCOMPARE(result, WorkFile::Replaced);
            QCOMPARE(TestSupport::readAll(file), FilterFixture::utf16(expected));
            QVERIFY(FilterFixture::reparses(file));
        }
        QVERIFY(!QFile::exists(work.path()));
        // No files beginning with "vellumor" may be left in the project folder.
        QCOMPARE(QDir(fixture.projectFolder()).entryList({u"vellumor*"_s}), QStringList());
    }
};

QTEST_MAIN(tst_titlefilter)
#include "tst_titlefilter.moc"
