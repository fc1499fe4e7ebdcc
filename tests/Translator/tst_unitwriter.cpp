/*
 * Checks UnitWriter, which writes a target box's edited runs (plain text, bold, link labels,
 * internal links) back into its unit's XML element. It also checks EmptyUnits::OpenForText, which
 * gives emptied target units an empty text node. place builds a writer from a document, the node
 * firstNode finds and a list of TextRun values, then calls Place and compares the element's XML.
 * The expected strings show the rule: links, anchors, titles, inner paragraphs and images stay,
 * while the runs replace the text and bold. builtBeforeTouched shows that building a writer
 * changes nothing and that a null node throws VellumorError.
 */
#include "Translator/EmptyUnits.h"
#include "Translator/UnitWriter.h"
#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"

#include <QtTest>

// Registers QList<TextRun> so that it can be a data column read with QFETCH.
Q_DECLARE_METATYPE(QList<TextRun>)

namespace {

TextRun plain(const QString &text)
{
    return {TextRun::Plain, text};
}

TextRun bold(const QString &text)
{
    return {TextRun::Bold, text};
}

TextRun label(const QString &text)
{
    return {TextRun::Link, text};
}

TextRun internal()
{
    // The text is fixed. The expected outputs never hold it, because an internal run only stands
    // for a link element without a weblabel.
    return {TextRun::InternalLink, QStringLiteral("internal link")};
}

XmlDocument load(const QString &xml)
{
    // Parses with validation off. The assertion stops a debug run on malformed test XML.
    XmlDocument document;
    document.setValidateOnParse(false);
    const bool loaded = document.loadXML(xml);
    Q_ASSERT(loaded);
    return document;
}

// The first node of the element's children that holds text, a link or a
// bold run's text (the node a box's key leads to).
XmlNode firstNode(const XmlNode &element)
{
    // Children are seen in document order. A text node or link is returned itself, while a sign
    // yields its inner text node. In "<p><title>T</title>old</p>" the title is passed over and
    // "old" is returned.
    for (const XmlNode &child : element.childNodes()) {
        if (child.nodeType() == XmlNode::Text || child.localName() == QLatin1String("link"))
            return child;
        if (child.localName() == QLatin1String("sign"))
            return child.firstChild();
    }
    // A null node when no child qualifies, as in "<p></p>"; place adds an empty text node first
    // for that case.
    return {};
}

} // namespace

// One target box's edited runs written back into its unit's element.
class tst_unitwriter : public QObject
{
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QList<TextRun>>("runs");
        QTest::addColumn<QString>("expected");

        const QString pressOk = QStringLiteral(R"(<p>Press <sign>OK</sign> <link ref="u" weblabel="here"></link>.</p>)");
        // Runs that match the unit exactly give the same XML back.
        QTest::newRow("unchanged") << pressOk << QList<TextRun>{plain(QStringLiteral("Press ")), bold(QStringLiteral("OK")), plain(QStringLiteral(" ")), label(QStringLiteral("here")), plain(QStringLiteral("."))}
                                   << pressOk;
        // The trailing plain run " now after" takes the place of the "." after the link.
        QTest::newRow("text, bold and label edited")
            << pressOk
            << QList<TextRun>{plain(QStringLiteral("Click ")), bold(QStringLiteral("OK")), plain(QStringLiteral(" ")),
                              label(QStringLiteral("there")), plain(QStringLiteral(" now after"))}
            << QStringLiteral(R"(<p>Click <sign>OK</sign> <link ref="u" weblabel="there"></link> now after</p>)");
        // Without a label run, the plain text goes first and the link follows it, keeping its
        // weblabel "here".
        QTest::newRow("link label deleted: the link stays")
            << pressOk << QList<TextRun>{plain(QStringLiteral("Press OK now."))}
            << QStringLiteral(R"(<p>Press OK now.<link ref="u" weblabel="here"></link></p>)");
        // No runs at all remove the text but keep the link.
        QTest::newRow("emptied box: links stay")
            << pressOk << QList<TextRun>{} << QStringLiteral(R"(<p><link ref="u" weblabel="here"></link></p>)");
        // Here firstNode gives the sign's inner text node, and the bold run rewrites it.
        QTest::newRow("bold first")
            << QStringLiteral("<p><sign>A</sign> b</p>") << QList<TextRun>{bold(QStringLiteral("X")), plain(QStringLiteral(" y"))}
            << QStringLiteral("<p><sign>X</sign> y</p>");
        const QString twoLinks = QStringLiteral(R"(<p>a<link ref="t1"></link>b<link ref="u" weblabel="w"></link>c</p>)");
        // The internal run stands for the first link (ref t1, no weblabel); the label run sets the
        // second link's weblabel.
        QTest::newRow("internal and web link")
            << twoLinks
            << QList<TextRun>{plain(QStringLiteral("A")), internal(), plain(QStringLiteral("B")), label(QStringLiteral("W")),
                              plain(QStringLiteral("C"))}
            << QStringLiteral(R"(<p>A<link ref="t1"></link>B<link ref="u" weblabel="W"></link>C</p>)");
        // With no internal run, the link without a weblabel is placed just before the labelled
        // link that W goes to, with no text between them.
        QTest::newRow("web label waits for its link")
            << twoLinks << QList<TextRun>{plain(QStringLiteral("A")), label(QStringLiteral("W")), plain(QStringLiteral("C"))}
            << QStringLiteral(R"(<p>A<link ref="t1"></link><link ref="u" weblabel="W"></link>C</p>)");
        // Label and internal runs find no link in the unit and are dropped.
        QTest::newRow("label without a link dropped")
            << QStringLiteral("<p>a</p>") << QList<TextRun>{plain(QStringLiteral("A")), label(QStringLiteral("L")), internal()}
            << QStringLiteral("<p>A</p>");
        // The anchor stays, now before the new text.
        QTest::newRow("anchor among the text stays")
            << QStringLiteral(R"(<p>before<anchor id="a1" name="n"></anchor>after</p>)")
            << QList<TextRun>{plain(QStringLiteral("new"))} << QStringLiteral(R"(<p><anchor id="a1" name="n"></anchor>new</p>)");
        // The inner paragraph and the image stay in order; the cell's loose text "a" and "c"
        // becomes one run "A C" after them.
        QTest::newRow("cell paragraph and image stay")
            << QStringLiteral(R"(<cell>a<p>b</p>c<image file="x"></image></cell>)") << QList<TextRun>{plain(QStringLiteral("A C"))}
            << QStringLiteral(R"(<cell><p>b</p><image file="x"></image>A C</cell>)");
        QTest::newRow("paragraph title stays first")
            << QStringLiteral("<p><title>T</title>old</p>") << QList<TextRun>{plain(QStringLiteral("new"))}
            << QStringLiteral("<p><title>T</title>new</p>");
        // The text is escaped once on output: & becomes &amp; and the angle brackets &lt; and
        // &gt;.
        QTest::newRow("markup characters stored once")
            << QStringLiteral("<p>a</p>") << QList<TextRun>{plain(QStringLiteral("R&D <x>"))} << QStringLiteral("<p>R&amp;D &lt;x&gt;</p>");
        QTest::newRow("empty unit filled")
            << QStringLiteral("<p></p>") << QList<TextRun>{plain(QStringLiteral("new"))} << QStringLiteral("<p>new</p>");
    }

    void place()
    {
        QFETCH(QString, unit);
        QFETCH(QList<TextRun>, runs);
        QFETCH(QString, expected);
        XmlDocument document = load(unit);
        XmlNode element = document.documentElement();
        // An empty unit's box is bound to an empty text node of its element.
        if (!element.hasChildNodes())
            element.appendChild(document.createTextNode(QString()));
        UnitWriter writer(document, firstNode(element), runs);
        writer.Place();
        QCOMPARE(element.xml(), expected);
    }

    void openForText_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // An emptied target paragraph whose main counterpart has text gets an empty text node.
        QTest::newRow("emptied paragraph") << QStringLiteral("<p>A</p>") << QStringLiteral("<p></p>") << QStringLiteral("<p>|</p>");
        // Text inside a bold run still counts as text in the main block.
        QTest::newRow("only bold in the main") << QStringLiteral("<p><sign>A</sign></p>") << QStringLiteral("<p></p>")
                                               << QStringLiteral("<p>|</p>");
        // The target's own anchor stays, and the text node goes after it.
        QTest::newRow("anchor left") << QStringLiteral(R"(<p>A<anchor name="x"></anchor></p>)")
                                     << QStringLiteral(R"(<p><anchor name="y"></anchor></p>)")
                                     << QStringLiteral(R"(<p><anchor name="y"></anchor>|</p>)");
        QTest::newRow("paragraph title kept first") << QStringLiteral("<p><title>T</title>A</p>")
                                                    << QStringLiteral("<p><title>U</title></p>")
                                                    << QStringLiteral("<p><title>U</title>|</p>");
        // Each empty item and index word gets a node when its counterpart in the main block has
        // text; the filled item "a" is left alone.
        QTest::newRow("list item and index word")
            << QStringLiteral("<list><item>A</item><item>B</item></list><index><primary>W</primary></index>")
            << QStringLiteral("<list><item>a</item><item></item></list><index><primary></primary></index>")
            << QStringLiteral("<list><item>a</item><item>|</item></list><index><primary>|</primary></index>");
        QTest::newRow("empty in both stays empty") << QStringLiteral("<p></p>") << QStringLiteral("<p></p>") << QStringLiteral("<p></p>");
        QTest::newRow("translated text untouched") << QStringLiteral("<p>A</p>") << QStringLiteral("<p>a</p>") << QStringLiteral("<p>a</p>");
    }

    // Where an empty text node goes ("|" marks it).
    void openForText()
    {
        QFETCH(QString, main);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // The main blocks and the target blocks each go into their own onelang element of one
        // topic.
        XmlDocument document = load(QStringLiteral("<topic><onelang>") + main + QStringLiteral("</onelang><onelang>") + target
                                    + QStringLiteral("</onelang></topic>"));
        const XmlNode mainList = document.documentElement().firstChild();
        const XmlNode targetList = mainList.nextSibling();
        EmptyUnits::OpenForText(document, mainList, targetList);
        // Empty text nodes are invisible in XML: mark them first.
        QList<XmlNode> pending{targetList};
        // A breadth-first walk over the target block gives each empty text node the value "|",
        // since an empty text node serializes to nothing.
        while (!pending.isEmpty()) {
            XmlNode node = pending.takeFirst();
            if (node.nodeType() == XmlNode::Text && node.nodeValue().isEmpty())
                node.setNodeValue(QStringLiteral("|"));
            pending << node.childNodes();
        }
        QString blocks;
        // Only the target's child blocks are joined, without the onelang wrapper.
        for (const XmlNode &block : targetList.childNodes())
            blocks += block.xml();
        QCOMPARE(blocks, expected);
    }

    // Nothing changes before Place; a node with no element to hold the text is refused.
    void builtBeforeTouched()
    {
        XmlDocument document = load(QStringLiteral("<p>a<sign>b</sign></p>"));
        const QString before = document.xml();
        // Building the writer alone leaves the document's XML as it was.
        UnitWriter writer(document, document.documentElement().firstChild(), {plain(QStringLiteral("x"))});
        QCOMPARE(document.xml(), before);
        // A null node gives no element to hold the text, so the constructor throws VellumorError.
        QVERIFY_THROWS_EXCEPTION(VellumorError, UnitWriter(document, XmlNode(), {plain(QStringLiteral("x"))}));
    }
};

QTEST_GUILESS_MAIN(tst_unitwriter)
#include "tst_unitwriter.moc"
