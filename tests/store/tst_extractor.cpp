/*
 * Tests cSAXTopicExtractor, which reads a chapter file and cuts out the text of the elements whose
 * name and identifier it is given. Each test sets the identifier or identifiers with TopicID or
 * TopicIDs and the element name with CutElement, then calls Parse on a file, and only then reads
 * the results through xmlOutput or cut. The checks cover the cut text, whether that text parses
 * again, whether the source file stays byte for byte the same, the spans of a cut's children, how
 * text runs are trimmed and escaped, how declared entities are expanded, and the single dialog
 * shown on a parse error.
 */
#include "support/FilterFixture.h"
#include "common/TestSupport.h"
#include "common/ScriptedDialogs.h"
#include "store/cSAXTopicExtractor.h"

#include <QtTest>

using namespace ChapterEcho;

class tst_extractor : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the element name, the identifier and the exact text expected; an empty
    // expected text means nothing matched.
    void cutsOneElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first topic, entities, quot, CDATA, empty elements") << "topic" << "topic1" << T1;
        QTest::newRow("middle topic with context") << "topic" << "topic2" << T2;
        QTest::newRow("only topic of a subchapter") << "topic" << "topic3" << T3;
        QTest::newRow("last topic of a subchapter") << "topic" << "topic5" << T5;
        // A subchapter's cut holds everything nested in it: sub2 with its topic and its closing
        // End, then T5, then sub1's own End.
        QTest::newRow("subchapter with nested subchapter") << "subchapter" << "sub1" << Sub1 + Sub2 + T3 + End + T5 + End;
        QTest::newRow("subchapter with titles only") << "subchapter" << "sub4" << Sub4;
        // An empty identifier selects the root chapter, and the cut is then the whole chapter
        // text.
        QTest::newRow("root chapter by empty id") << "chapter" << "" << whole();
        // The same empty identifier with the element name topic finds nothing, so an empty
        // identifier is not a wildcard.
        QTest::newRow("empty id finds no topic") << "topic" << "" << "";
        QTest::newRow("unknown id") << "topic" << "topic99" << "";
        // topic1 exists, but as a topic, so asking for a subchapter with that identifier gives "".
        QTest::newRow("name and id must both match") << "subchapter" << "topic1" << "";
        // Identifiers are compared case-sensitively: Topic1 does not match topic1.
        QTest::newRow("case counts") << "topic" << "Topic1" << "";
    }

    void cutsOneElement()
    {
        QFETCH(QString, element);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        FilterFixture fixture;
        // The file is read before Parse so the last check can prove that parsing never writes to
        // its source.
        const QByteArray before = TestSupport::readAll(fixture.file(QStringLiteral("chapter.xml")));

        cSAXTopicExtractor extractor;
        extractor.TopicID(id);
        extractor.CutElement(element);
        QVERIFY(extractor.Parse(fixture.file(QStringLiteral("chapter.xml"))));

        QCOMPARE(extractor.xmlOutput(), expected);
        // Only a non-empty cut is passed to reparsesText, because an empty cut has no element to
        // parse.
        if (!expected.isEmpty())
            QVERIFY(FilterFixture::reparsesText(extractor.xmlOutput()));
        QCOMPARE(TestSupport::readAll(fixture.file(QStringLiteral("chapter.xml"))), before);
    }

    // Several identifiers in one pass give each what a cut of one gives;
    // one missing gives "".
    void cutsSeveralInOnePass()
    {
        FilterFixture fixture;
        cSAXTopicExtractor extractor;
        // The identifiers are given out of document order, and one of them does not exist, so each
        // cut must be looked up by its own identifier.
        extractor.TopicIDs({QStringLiteral("topic2"), QStringLiteral("topic99"), QStringLiteral("topic5"),
                            QStringLiteral("topic1"), QStringLiteral("topic3")});
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(extractor.Parse(fixture.file(QStringLiteral("chapter.xml"))));
        // Called with no argument, xmlOutput returns the cut of the first identifier given, here
        // topic2.
        QCOMPARE(extractor.xmlOutput(), T2);
        QCOMPARE(extractor.xmlOutput(QStringLiteral("topic2")), T2);
        // A missing identifier gives a null QString, not only an empty one.
        QCOMPARE(extractor.xmlOutput(QStringLiteral("topic99")), QString());
        QCOMPARE(extractor.xmlOutput(QStringLiteral("topic5")), T5);
        QCOMPARE(extractor.xmlOutput(QStringLiteral("topic1")), T1);
        QCOMPARE(extractor.xmlOutput(QStringLiteral("topic3")), T3);
    }

    // The spans of a cut element's children: each from its start tag to its
    // end tag, in order, none left out but text between them.
    void recordsChildSpans()
    {
        FilterFixture fixture;
        cSAXTopicExtractor extractor;
        extractor.TopicIDs({QStringLiteral("topic1"), QStringLiteral("sub1")});
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(extractor.Parse(fixture.file(QStringLiteral("chapter.xml"))));
        // A Cut holds the cut text and the spans of its direct children, as offsets into that
        // text.
        const cSAXTopicExtractor::Cut cut = extractor.cut(QStringLiteral("topic1"));
        QCOMPARE(cut.text, T1);
        QVERIFY(!cut.children.isEmpty());
        QStringList langs;
        // Checking starts just past the topic's start tag. Each child must begin at or after the
        // end of the child before it, so spans never overlap and stay in order.
        qsizetype previous = cut.text.indexOf(QLatin1Char('>')) + 1;
        for (const cSAXTopicExtractor::Child &child : cut.children) {
            const QString part = cut.text.mid(child.from, child.to - child.from);
            // Each span must run from its start tag to its matching end tag. Empty elements are
            // written out with an end tag, so this holds for them too.
            QVERIFY2(part.startsWith(QLatin1Char('<') + child.name), qPrintable(part));
            QVERIFY2(part.endsWith(QStringLiteral("</") + child.name + QLatin1Char('>')), qPrintable(part));
            QVERIFY(child.from >= previous);
            previous = child.to;
            if (child.name == QLatin1String("onelang"))
                langs << child.lang;
        }
        // After the last child only the closing tag remains, so no trailing text survives inside
        // the topic.
        QCOMPARE(cut.text.mid(previous), QStringLiteral("</topic>"));
        // Every onelang child records its lang attribute, and none of those values is empty.
        QVERIFY(!langs.isEmpty() && !langs.contains(QString()));
        QVERIFY(extractor.cut(QStringLiteral("sub1")).children.isEmpty()); // no topic of that identifier
    }

    // Each run of text by the common rule: a lone TAB or LF is dropped,
    // leading control characters go, blanks and later control characters stay.
    void trimsTextRuns_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lone tab") << QByteArray("<p>\t</p>") << "<p></p>";
        QTest::newRow("lone line feed") << QByteArray("<p>\n</p>") << "<p></p>";
        QTest::newRow("line feed, tabs and a word") << QByteArray("<p>\n\t\tword</p>") << "<p>word</p>";
        QTest::newRow("line feed and blanks") << QByteArray("<p>\n  </p>") << "<p>  </p>";
        QTest::newRow("later control characters stay") << QByteArray("<p>a\n\tb</p>") << "<p>a\n\tb</p>";
        // The XML reader turns CR LF into LF, so the run becomes LF and TAB followed by x, and the
        // leading control characters go.
        QTest::newRow("CR LF read as LF") << QByteArray("<p>\r\n\tx</p>") << "<p>x</p>";
        // Every run between elements is trimmed on its own, including the run before the closing
        // tag.
        QTest::newRow("between elements") << QByteArray("<p>\n\t<sign>s</sign>\n\t</p>") << "<p><sign>s</sign></p>";
        // The comment ends the run holding "a", so the LF and TAB after it lead a new run and are
        // dropped.
        QTest::newRow("comment ends a run") << QByteArray("<p>a<!-- c -->\n\tb</p>") << "<p>ab</p>";
        QTest::newRow("processing instruction dropped") << QByteArray("<p>a<?pi data?>b</p>") << "<p>ab</p>";
        // Character references are decoded and then written again with the named escapes.
        QTest::newRow("character references escaped") << QByteArray("<p>&#60;&#x26;&#62;</p>") << "<p>&lt;&amp;&gt;</p>";
        QTest::newRow("CDATA escaped") << QByteArray("<p><![CDATA[<b>&]]></p>") << "<p>&lt;b&gt;&amp;</p>";
        // Attributes are written with double quotes, so the inner " becomes &quot; and &apos; is
        // written as a plain '.
        QTest::newRow("apostrophe attribute") << QByteArray("<p output='x\"y&apos;'></p>")
                                              << "<p output=\"x&quot;y'\"></p>";
        // An empty element comes out as a start tag followed by an end tag.
        QTest::newRow("empty element") << QByteArray("<p><link ref=\"a\"/></p>") << "<p><link ref=\"a\"></link></p>";
    }

    void trimsTextRuns()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        FilterFixture fixture;
        const QString path = fixture.file(QStringLiteral("trim.xml"));
        // The row's content is wrapped in a topic with identifier t inside a chapter, so the
        // expected output is that topic around the trimmed content.
        QVERIFY(TestSupport::writeAll(path, "<chapter><topic id=\"t\">" + content + "</topic></chapter>"));

        cSAXTopicExtractor extractor;
        extractor.TopicID(QStringLiteral("t"));
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(extractor.Parse(path));
        QCOMPARE(extractor.xmlOutput(), QStringLiteral("<topic id=\"t\">") + expected + QStringLiteral("</topic>"));
        QVERIFY(FilterFixture::reparsesText(extractor.xmlOutput()));
    }

    // A declared entity's text is echoed in its place: the document type
    // that declares it does not travel with the cut.
    void entityTextEchoedInPlace()
    {
        FilterFixture fixture;
        const QString path = fixture.file(QStringLiteral("entity.xml"));
        // The entity is declared in the internal subset of the document type.
        QVERIFY(TestSupport::writeAll(path, "<!DOCTYPE chapter [<!ENTITY prod \"Ledger &amp; Co\">]>"
                                            "<chapter><topic id=\"t\"><p>&prod; rules</p></topic></chapter>"));
        cSAXTopicExtractor extractor;
        extractor.TopicID(QStringLiteral("t"));
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(extractor.Parse(path));
        // The entity's text replaces the reference, and its & is escaped again, so the cut parses
        // without the document type.
        QCOMPARE(extractor.xmlOutput(), QStringLiteral("<topic id=\"t\"><p>Ledger &amp; Co rules</p></topic>"));
        QVERIFY(FilterFixture::reparsesText(extractor.xmlOutput()));
    }

    void parseErrorIsShownAndFails()
    {
        FilterFixture fixture;
        const QString path = fixture.file(QStringLiteral("broken.xml"));
        QVERIFY(TestSupport::writeAll(path, "<chapter>\n<topic id=\"t\"><p>x</topic>\n</chapter>"));
        // The scripted dialogs record what would be shown instead of showing it.
        ScopedScriptedDialogs script;

        cSAXTopicExtractor extractor;
        extractor.TopicID(QStringLiteral("t"));
        extractor.CutElement(QStringLiteral("topic"));
        QVERIFY(!extractor.Parse(path));

        QCOMPARE(script.messages().size(), 1);
        const auto &shown = script.shown().first();
        QCOMPARE(shown.caption, QStringLiteral("SAX parser error"));
        QCOMPARE(shown.style, int(Dialogs::OKOnly | Dialogs::Critical));
        // The message gives a negative error number, the line and column, and only the file's name
        // in quotes, with CR LF pairs between its parts.
        const QRegularExpression form(QStringLiteral(
            "^The SAX parser error!\r\n\r\nError -\\d+ on line 2 column \\d+ in \"broken.xml\"\r\n\r\n.+$"));
        QVERIFY2(form.match(shown.text).hasMatch(), qPrintable(shown.text));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_extractor)
#include "tst_extractor.moc"
