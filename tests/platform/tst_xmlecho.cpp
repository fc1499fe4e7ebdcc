/*
 * Tests the XmlEcho helpers for escaping, trimming and building tags. It then checks that a
 * streaming filter built from them writes a document that a DOM parser reads back with the same
 * text and attribute. Echo appends each start tag, end tag and text run to one string as the SAX
 * reader calls it. The round-trip test writes the stored bytes to a temporary file, parses them
 * through Echo, compares the echo, and reloads that echo with XmlDocument.
 */
#include "common/TestSupport.h"
#include "platform/xml/SaxAttributeList.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlEcho.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The smallest streaming filter: echoes everything.
class Echo : public SaxContentHandler
{
public:
    // Holds the echoed markup in document order; the test reads it after parseURL returns.
    QString output;

    // The namespace URI and qualified name are dropped; only the local name reaches the tag, so
    // "v:ref" comes out as "ref".
    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &attributes) override
    {
        output += XmlEcho::startTag(localName, attributes);
    }
    void endElement(const QString &, const QString &localName, const QString &) override
    {
        output += XmlEcho::endTag(localName);
    }
    // Each run goes through XmlEcho::text, which trims the run's leading control characters and
    // escapes the rest, so line breaks and tabs used as indentation vanish.
    void characters(QStringView chars) override { output += XmlEcho::text(chars); }
};

} // namespace

class tst_XmlEcho : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void trimsText_data();
    void trimsText();
    void writesTags();
    void echoReparsesToSameText_data();
    void echoReparsesToSameText();
};

// Each row gives one input and its expected escaping in text and in an attribute. The two differ
// only in double quotes, which attributes escape and text keeps; apostrophes stay in both.
void tst_XmlEcho::escapes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("markup") << "a <b> & c" << "a &lt;b&gt; &amp; c" << "a &lt;b&gt; &amp; c";
    // An existing reference is not recognised: its ampersand is escaped again, so "&lt;" becomes
    // "&amp;lt;".
    QTest::newRow("reference escaped again") << "&lt;" << "&amp;lt;" << "&amp;lt;";
    QTest::newRow("quotes") << "say \"hi\" it's" << "say \"hi\" it's" << "say &quot;hi&quot; it's";
    QTest::newRow("plain") << "plain" << "plain" << "plain";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_XmlEcho::escapes()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, attribute);
    QCOMPARE(XmlEcho::escapeText(input), text);
    QCOMPARE(XmlEcho::escapeAttribute(input), attribute);
}

// Leading control characters are removed up to the first other character; blanks are not controls,
// and nothing after the first kept character is touched.
void tst_XmlEcho::trimsText_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("one tab") << "\t" << "";
    QTest::newRow("one line feed") << "\n" << "";
    QTest::newRow("line break and tabs before a word") << "\n\t\tword" << "word";
    // Only the line feed goes, so "\n  " keeps its two spaces.
    QTest::newRow("line feed and blanks") << "\n  " << "  ";
    QTest::newRow("leading blank stays") << " a" << " a";
    QTest::newRow("controls after the first character stay") << "a\tb\n" << "a\tb\n";
    QTest::newRow("only controls") << "\r\n\t" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_XmlEcho::trimsText()
{
    QFETCH(QString, run);
    QFETCH(QString, trimmed);
    QCOMPARE(XmlEcho::trimmedText(run), trimmed);
    // text() must equal the escaping of the trimmed run, so trimming comes first and escaping
    // second.
    QCOMPARE(XmlEcho::text(run), XmlEcho::escapeText(trimmed));
}

// Values are escaped as attributes and written in list order under their local names; an empty
// list gives a bare tag.
void tst_XmlEcho::writesTags()
{
    SaxAttributeList attributes;
    attributes.append({QString(), QStringLiteral("ref"), QStringLiteral("v:ref"), QStringLiteral("a\"b&c")});
    attributes.append({QString(), QStringLiteral("weblabel"), QStringLiteral("weblabel"), QStringLiteral("<x>")});
    QCOMPARE(XmlEcho::startTag(u"link", attributes), QStringLiteral("<link ref=\"a&quot;b&amp;c\" weblabel=\"&lt;x&gt;\">"));
    QCOMPARE(XmlEcho::startTag(u"p", SaxAttributeList()), QStringLiteral("<p>"));
    QCOMPARE(XmlEcho::endTag(u"link"), QStringLiteral("</link>"));
    QCOMPARE(XmlEcho::entityReference(u"chapter1"), QStringLiteral("&chapter1;"));
    // value() gives the raw, unescaped value and a null result for a missing name; indexOf looks
    // up by local name.
    QCOMPARE(attributes.value(u"weblabel").toString(), QStringLiteral("<x>"));
    QVERIFY(attributes.value(u"missing").isNull());
    QCOMPARE(attributes.indexOf(u"ref"), 0);
}

// Each row holds the stored bytes, the expected echo, the reparsed root's text, and its "t"
// attribute, which is empty where the root has none.
void tst_XmlEcho::echoReparsesToSameText_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("markup in text") << QByteArray("<p>a &lt;b&gt; &amp; c</p>") << "<p>a &lt;b&gt; &amp; c</p>"
                                    << "a <b> & c" << "";
    QTest::newRow("double quote in attribute") << QByteArray("<p t=\"say &quot;hi&quot; &amp; go\">x</p>")
                                               << "<p t=\"say &quot;hi&quot; &amp; go\">x</p>" << "x"
                                               << "say \"hi\" & go";
    // The echo always quotes with double quotes, so the inner double quotes get escaped.
    QTest::newRow("apostrophe-quoted attribute") << QByteArray("<p t='a \"b\"'>x</p>") << "<p t=\"a &quot;b&quot;\">x</p>"
                                                 << "x" << "a \"b\"";
    // References and CDATA reach the handler as plain characters, so the echo writes them as
    // escaped text, not as references or a CDATA section.
    QTest::newRow("character references and CDATA")
        << QByteArray("<p>&#60;&#x3E;<![CDATA[<&>]]></p>") << "<p>&lt;&gt;&lt;&amp;&gt;</p>" << "<><&>" << "";
    // The carriage return is echoed as "&#13;" because a raw one would be turned into a line feed
    // by XML line-end handling when the echo is reparsed.
    QTest::newRow("carriage return reference")
        << QByteArray("<p>one&#13;two&#13;</p>") << "<p>one&#13;two&#13;</p>" << "one\rtwo\r" << "";
    // The empty element comes back as a start and end tag pair. The "\n\t" before link is dropped
    // whole, while the two spaces after "\n" before p stay and show up in the root's text "  y".
    QTest::newRow("empty element and indentation")
        << QByteArray("<chapter>\n\t<link ref=\"x\"/>\n  <p>y</p></chapter>")
        << "<chapter><link ref=\"x\"></link>  <p>y</p></chapter>" << "  y" << "";
}

void tst_XmlEcho::echoReparsesToSameText()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, echo);
    QFETCH(QString, text);
    QFETCH(QString, attribute);
    // The bytes go through a file because the reader parses from a path given to parseURL.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chapter.xml"));
    QVERIFY(TestSupport::writeAll(path, stored));

    Echo filter;
    SaxReader reader;
    reader.setContentHandler(&filter);
    QVERIFY(reader.parseURL(path));
    QCOMPARE(filter.output, echo);

    XmlDocument reparsed;
    // The failure message carries the parser's reason, so a malformed echo shows why it failed.
    QVERIFY2(reparsed.loadXML(filter.output), qPrintable(reparsed.parseError().reason));
    QCOMPARE(reparsed.documentElement().text(), text);
    // Rows without a "t" attribute expect an empty string here.
    QCOMPARE(reparsed.documentElement().getAttribute(QStringLiteral("t")), attribute);
}

QTEST_GUILESS_MAIN(tst_XmlEcho)
#include "tst_xmlecho.moc"
