/*
 * Tests the titles extractor, which parses a file and returns as XML text the title elements that
 * belong directly to one book, chapter or subchapter, chosen by cut element and id. A row names
 * either a fixture file or inline XML. The inline XML is recognised by a leading '<' and written
 * to inline.xml as UTF-8. After parsing, Titles() is compared with the expected text, checked to
 * parse when wrapped in a root element, and the file is checked to be unchanged. A separate test
 * feeds mismatched tags and expects Parse to fail with one "SAX parser error" dialog.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "store/cSAXTitlesExtractor.h"
#include "support/FilterFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The titles of one book, chapter or subchapter, collected for the title dialog.
class tst_titlesextractor : public QObject
{
    Q_OBJECT
private slots:
    // source: a fixture of tests/fixtures/filters, or XML text written to a file.
    void collectsOwnTitles_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");

        // Only the book's own title elements are collected, without the author or the chapters
        // that follow.
        QTest::newRow("book: titles only, not author ... nor the chapters after them")
            << u"book.xml"_s << u"book"_s << QString() << u"<title lang=\"en\">Manual</title><title lang=\"de\">Handbuch</title>"_s;
        // An empty id selects the top-level chapter.
        QTest::newRow("top-level chapter by empty id")
            << u"chapter.xml"_s << u"chapter"_s << QString() << u"<title lang=\"en\">Guide</title><title lang=\"de\">Handbuch</title>"_s;
        QTest::newRow("subchapter holding topics and a nested subchapter")
            << u"chapter.xml"_s << u"subchapter"_s << u"sub1"_s << u"<title lang=\"en\">Part</title><title lang=\"de\">Teil</title>"_s;
        // sub3's nested subchapter has an equal title, but it is skipped, so each of sub3's titles
        // appears once.
        QTest::newRow("subchapter whose nested one has the same title")
            << u"chapter.xml"_s << u"subchapter"_s << u"sub3"_s << u"<title lang=\"en\">Tail</title><title lang=\"de\">Ende</title>"_s;
        // An empty title is returned as an empty element pair, not dropped.
        QTest::newRow("nested subchapter, an empty title")
            << u"chapter.xml"_s << u"subchapter"_s << u"sub4"_s << u"<title lang=\"en\">Guide</title><title lang=\"de\"></title>"_s;
        // A topic with a matching id is not a subchapter, so nothing is returned and Titles()
        // stays null.
        QTest::newRow("a topic is not a subchapter") << u"chapter.xml"_s << u"subchapter"_s << u"topic1"_s << QString();
        QTest::newRow("unknown subchapter") << u"chapter.xml"_s << u"subchapter"_s << u"sub9"_s << QString();
        // The inner book inside x is at a different depth, so its title is skipped while the outer
        // book's German title after it is still collected.
        QTest::newRow("nested element of the same name told apart by depth")
            << u"<book><title lang=\"en\">A</title><x><book><title lang=\"en\">Inner</title></book></x>"
               "<title lang=\"de\">B</title></book>"_s
            << u"book"_s << QString() << u"<title lang=\"en\">A</title><title lang=\"de\">B</title>"_s;
        // The nested subchapter's "In" is skipped, but the parent's title after the nested one is
        // still collected.
        QTest::newRow("nested subchapter after its parent's titles")
            << u"<chapter><subchapter id=\"s1\"><subchapter id=\"s2\"><title lang=\"en\">In</title></subchapter>"
               "<title lang=\"en\">Out</title></subchapter></chapter>"_s
            << u"subchapter"_s << u"s1"_s << u"<title lang=\"en\">Out</title>"_s;
        // Attributes keep the order the reader gives them, and their values are escaped again: <,
        // &, > and " become entity references.
        QTest::newRow("lang, state, stamp in reader order, values escaped")
            << u"<chapter><subchapter id=\"s\"><title stamp=\"1 &lt; 2\" lang=\"de\" state=\"a&amp;b &gt; &quot;c&quot;\">X</title>"
               "</subchapter></chapter>"_s
            << u"subchapter"_s << u"s"_s
            << u"<title stamp=\"1 &lt; 2\" lang=\"de\" state=\"a&amp;b &gt; &quot;c&quot;\">X</title>"_s;
        // Entity references in title text come out escaped exactly once, not doubled, and the
        // author element is left out.
        QTest::newRow("a reference written once")
            << u"<book><title lang=\"en\">Q &amp; A &lt;1&gt;</title><author>x &amp; y</author></book>"_s << u"book"_s
            << QString() << u"<title lang=\"en\">Q &amp; A &lt;1&gt;</title>"_s;
        // The whitespace-only runs between titles ("\t", "\n", "\r\n\t\t") are dropped. The run
        // "\n  word" comes out as "  word", and the topic's title T is not collected.
        QTest::newRow("text rule: tab, line feed, CR LF TAB TAB dropped; blanks and a word kept")
            << u"<chapter><title lang=\"en\">A</title>\t<title lang=\"de\">B</title>\n<title lang=\"fr\">C</title>"
               "\r\n\t\t<title lang=\"it\">D</title>\n  word<topic id=\"t\"><title lang=\"en\">T</title></topic></chapter>"_s
            << u"chapter"_s << QString()
            << u"<title lang=\"en\">A</title><title lang=\"de\">B</title><title lang=\"fr\">C</title><title lang=\"it\">D</title>  word"_s;
        // The same rule inside a title: "\n  Lead" becomes "  Lead".
        QTest::newRow("text rule inside a title")
            << u"<chapter><title lang=\"en\">\n  Lead</title></chapter>"_s << u"chapter"_s << QString()
            << u"<title lang=\"en\">  Lead</title>"_s;
    }

    void collectsOwnTitles()
    {
        QFETCH(QString, source);
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        FilterFixture fixture;
        QString file = fixture.file(source);
        // Sources starting with '<' are XML text rather than fixture names, so they are written to
        // a file first.
        if (source.startsWith(u'<')) {
            file = fixture.file(u"inline.xml"_s);
            QVERIFY(TestSupport::writeAll(file, source.toUtf8()));
        }
        const QByteArray before = TestSupport::readAll(file);

        cSAXTitlesExtractor extractor;
        extractor.ID(id);
        extractor.CutElement(element);
        QVERIFY(extractor.Parse(file));

        QCOMPARE(extractor.Titles(), expected);
        // The collected titles must form well-formed XML content, so they can be parsed back.
        QVERIFY(FilterFixture::reparsesText(u"<root>"_s + extractor.Titles() + u"</root>"_s));
        // Parsing must only read the file, leaving its bytes untouched.
        QCOMPARE(TestSupport::readAll(file), before);
    }

    void parseErrorIsShown()
    {
        FilterFixture fixture;
        const QString file = fixture.file(u"broken.xml"_s);
        // The closing tag "titel" does not match "title", so parsing fails.
        QVERIFY(TestSupport::writeAll(file, "<chapter><title lang=\"en\">A</titel></chapter>"));
        ScopedScriptedDialogs script;
        cSAXTitlesExtractor extractor;
        extractor.CutElement(u"chapter"_s);
        QVERIFY(!extractor.Parse(file));
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].caption, u"SAX parser error"_s);
    }
};

QTEST_MAIN(tst_titlesextractor)
#include "tst_titlesextractor.moc"
