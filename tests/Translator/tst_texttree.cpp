/*
 * Checks cXMLToTextTree, which turns one language block of a topic into a TextTree. Each node
 * holds either a unit name, or a text piece with a key such as id1 and a kind in braces; row nodes
 * also hold a cell count. When a TextNodeMap is given, the builder refills it with one entry per
 * key, leading to the XML node behind that piece. The expected dumps show each tree level indented
 * two spaces. A refused document makes StartParsing return false and keeps the nodes built before
 * the failure.
 */
#include "Translator/cXMLToTextTree.h"
#include "support/BilingualSupport.h"

#include <QtTest>

using namespace BilingualSupport;

// The translation text tree of a topic language: units, pieces, keys and the
// node map.
class tst_texttree : public QObject
{
    Q_OBJECT

private slots:
    void workedExample()
    {
        const XmlDocument document = topic(QStringLiteral(
            "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"s\">Printing</title>"
            "<title lang=\"de\" state=\"uncomplete\" stamp=\"s\">Drucken</title>"
            "<onelang lang=\"en\"><index><primary>Printing</primary></index>"
            "<p><title>Note</title>Press <sign>OK</sign><link ref=\"http://example.org\" weblabel=\"here\"></link>.</p>"
            "<p>Done<anchor id=\"anchor1\" name=\"end\"></anchor></p></onelang>"
            "<onelang lang=\"de\"><p>Fertig</p></onelang></topic>"));
        TextTree tree;
        TextNodeMap map;
        // The stale entry put in before parsing is gone afterwards: the map ends with exactly the
        // eight new keys.
        map.insert(QStringLiteral("stale"), XmlNode());
        cXMLToTextTree builder;
        // Units are named by role: the index's primary becomes primaryindex, and the paragraph
        // title becomes paratitle. The anchor leaves its paragraph and becomes its own unit after
        // it, and keys count pieces in document order.
        QVERIFY(builder.StartParsing(document, QStringLiteral("en"), tree, &map));
        QCOMPARE(dump(tree), QStringLiteral("root\n"
                                            "  primaryindex\n"
                                            "    Printing [id1] {text}\n"
                                            "  paratitle\n"
                                            "    Note [id2] {text}\n"
                                            "  p\n"
                                            "    Press  [id3] {text}\n"
                                            "    OK [id4] {boldtext}\n"
                                            "    here [id5] {linktext}\n"
                                            "    . [id6] {text}\n"
                                            "  p\n"
                                            "    Done [id7] {text}\n"
                                            "  anchor\n"
                                            "    end [id8] {text}\n"));
        // Every keyed piece leads to the node it stands for.
        QCOMPARE(map.size(), 8);
        // A plain piece maps to its text node and a sign piece to the text inside sign. Link and
        // anchor pieces map to the element itself, since their text comes from an attribute.
        QCOMPARE(map.value(QStringLiteral("id1")).nodeType(), XmlNode::Text);
        QCOMPARE(map.value(QStringLiteral("id1")).nodeValue(), QStringLiteral("Printing"));
        QCOMPARE(map.value(QStringLiteral("id4")).parentNode().nodeName(), QStringLiteral("sign"));
        QCOMPARE(map.value(QStringLiteral("id5")).nodeName(), QStringLiteral("link"));
        QCOMPARE(map.value(QStringLiteral("id8")).nodeName(), QStringLiteral("anchor"));
        // NodeByKey finds pieces in the tree too; id4's parent is the paragraph unit.
        QCOMPARE(tree.NodeByKey(QStringLiteral("id4"))->parent()->Text, QStringLiteral("p"));
        QVERIFY(!tree.NodeByKey(QStringLiteral("stale")));

        // The same object builds the other language with the keys from id1 again.
        QVERIFY(builder.StartParsing(document, QStringLiteral("de"), tree, nullptr));
        // With nullptr no map is filled. The tree holds only the German content, so the build
        // replaced the English tree rather than adding to it.
        QCOMPARE(dump(tree), QStringLiteral("root\n  p\n    Fertig [id1] {text}\n"));
    }

    void blocks_data()
    {
        // Each row is one English block and the dumped tree it must give.
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty paragraph") << "<p></p>"
                                         << "root\n  p\n";
        QTest::newRow("empty sign") << "<p>a<sign></sign>b</p>"
                                    << "root\n  p\n    a [id1] {text}\n    b [id2] {boldtext}\n";
        QTest::newRow("sign with link and text")
            << "<p><sign><link ref=\"r\" weblabel=\"w\"></link>t</sign></p>"
            << "root\n  p\n    w [id1] {linktext}\n    t [id2] {text}\n";
        // A link without a weblabel becomes the fixed piece "internal link" of kind internallink.
        QTest::newRow("internal link") << "<p>see <link ref=\"topic2\"></link></p>"
                                       << "root\n  p\n    see  [id1] {text}\n    internal link [id2] {internallink}\n";
        // The anchor takes its key where it stands (id2), but its unit goes after the paragraph,
        // so the keys in the dump appear out of order.
        QTest::newRow("anchor in paragraph")
            << "<p>a<anchor id=\"anchor1\" name=\"n\"></anchor>b</p>"
            << "root\n  p\n    a [id1] {text}\n    b [id3] {text}\n  anchor\n    n [id2] {text}\n";
        // Loose cell text is wrapped in an added p unit, a p inside the cell nests under it, and
        // {1} counts the row's cells.
        QTest::newRow("cell a, p b, c")
            << "<table border=\"all\"><row><cell>a<p>b</p>c</cell></row></table>"
            << "root\n  table\n    row {1}\n      cell\n        p\n          a [id1] {text}\n          p\n"
               "            b [id2] {text}\n          c [id3] {text}\n";
        // A cell that starts with p gets no extra wrapper around it.
        QTest::newRow("cell starting with p")
            << "<table border=\"all\"><header><cell><p>b</p></cell><cell>h</cell></header></table>"
            << "root\n  table\n    header {2}\n      cell\n        p\n          b [id1] {text}\n      cell\n        p\n"
               "          h [id2] {text}\n";
        // The table title is keyed first (id1) because it comes first in the block, but its unit
        // follows the table.
        QTest::newRow("table title before rows")
            << "<table border=\"none\"><title>Cap</title><row><cell>x</cell></row></table>"
            << "root\n  table\n    row {1}\n      cell\n        p\n          x [id2] {text}\n  tabletitle\n"
               "    Cap [id1] {text}\n";
        // An image in a cell moves out after the table, as an image unit holding the file path
        // (kind src, no key) and a description unit. The description's key id2 is still taken in
        // document order.
        QTest::newRow("image in a cell")
            << "<table border=\"all\"><row><cell>a<image file=\"img\\en\\x.png\" format=\"png\" scale=\"100\">d</image>b"
               "</cell><cell>c</cell></row></table>"
            << "root\n  table\n    row {2}\n      cell\n        p\n          a [id1] {text}\n          b [id3] {text}\n"
               "      cell\n        p\n          c [id4] {text}\n  image\n    img\\en\\x.png {src}\n  imagedescription\n"
               "    d [id2] {text}\n";
        QTest::newRow("row without cells") << "<table border=\"all\"><row></row></table>"
                                           << "root\n  table\n    row {0}\n";
        QTest::newRow("notice, list, index")
            << "<notice><title>Warning</title><p>Hot</p></notice><list format=\"bullet\"><item>one</item></list>"
               "<index><primary>P</primary><secondary>S</secondary></index>"
            << "root\n  notetitle\n    Warning [id1] {text}\n  notebody\n    Hot [id2] {text}\n  listitem\n"
               "    one [id3] {text}\n  primaryindex\n    P [id4] {text}\n  secondaryindex\n    S [id5] {text}\n";
        // col and context elements produce neither units nor pieces.
        QTest::newRow("skipped elements")
            << "<p>a<col width=\"1*\"></col></p><context>c</context>"
            << "root\n  p\n    a [id1] {text}\n";
        // Whitespace between blocks is ignored, unlike the text before the first unit that fails
        // in failures().
        QTest::newRow("white space between blocks") << "\n  <p>a</p>\n  <p>b</p>\n"
                                                    << "root\n  p\n    a [id1] {text}\n  p\n    b [id2] {text}\n";
    }

    void blocks()
    {
        QFETCH(QString, block);
        QFETCH(QString, expected);
        TextTree tree;
        TextNodeMap map;
        QVERIFY(cXMLToTextTree().StartParsing(englishBlock(block), QStringLiteral("en"), tree, &map));
        QCOMPARE(dump(tree), expected);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected");

        // A missing language block is no error: the tree holds only root.
        QTest::newRow("no block of the language") << "<topic id=\"t\"><onelang lang=\"de\"><p>x</p></onelang></topic>" << true
                                                  << "root\n";
        // A non-topic root, text directly under topic and text before the first unit all make the
        // parse fail.
        QTest::newRow("root is no topic") << "<chapter><onelang lang=\"en\"><p>x</p></onelang></chapter>" << false << "root\n";
        QTest::newRow("text under the topic") << "<topic id=\"t\">x<onelang lang=\"en\"><p>a</p></onelang></topic>" << false
                                              << "root\n";
        QTest::newRow("text before the first unit")
            << "<topic id=\"t\"><onelang lang=\"en\">x<p>a</p></onelang></topic>" << false << "root\n";
        // The table unit built before the cell that stands outside a row is kept after the
        // failure.
        QTest::newRow("nodes before the failure stay")
            << "<topic id=\"t\"><onelang lang=\"en\"><table border=\"all\"><cell>c</cell></table></onelang></topic>" << false
            << "root\n  table\n";
    }

    void failures()
    {
        QFETCH(QString, xml);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        TextTree tree;
        QCOMPARE(cXMLToTextTree().StartParsing(topic(xml), QStringLiteral("en"), tree, nullptr), ok);
        QCOMPARE(dump(tree), expected);
    }
};

QTEST_MAIN(tst_texttree)
#include "tst_texttree.moc"
