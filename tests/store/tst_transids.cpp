/*
 * Tests TransIds, which gives block elements of a onelang a transid of the form <n>trans. As the
 * rows show, new numbers start one past the highest leading number already present and follow
 * document order, a table is numbered before its cell images, and only images placed directly in
 * row cells are numbered. assign returns a Numbering with the ids found before and the count
 * added. valueOf reads an id's leading digits. A number too long to go on from raises StoreError
 * with Overflow and leaves the blocks as they were.
 */
#include "platform/xml/XmlDocument.h"
#include "store/StoreError.h"
#include "store/TransIds.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

XmlNode onelangOf(XmlDocument &document, const QString &xml)
{
    // A failed load gives a null node, which numbersBlocks rejects with isNull before assigning.
    return document.loadXML(xml) ? document.documentElement() : XmlNode();
}

} // namespace

class tst_transids : public QObject
{
    Q_OBJECT
private slots:
    void numbersBlocks_data()
    {
        QTest::addColumn<QString>("onelang");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("before");
        // With 1trans and 3trans present, the new p gets 4trans, one past the highest; the gap at
        // 2 is not filled.
        QTest::newRow("1trans, 3trans and a new p")
            << R"(<onelang lang="en"><p transid="1trans">a</p><p transid="3trans">b</p><p>c</p></onelang>)"
            << R"(<onelang lang="en"><p transid="1trans">a</p><p transid="3trans">b</p><p transid="4trans">c</p></onelang>)"
            << QStringList{u"1trans"_s, u"3trans"_s};
        // The first p, before 2trans, still gets 3trans. Numbers start past the highest id and are
        // handed out in document order, not fitted into gaps.
        QTest::newRow("a new p between keeps its place in the count")
            << R"(<onelang lang="en"><p>a</p><p transid="2trans">b</p><p>c</p></onelang>)"
            << R"(<onelang lang="en"><p transid="3trans">a</p><p transid="2trans">b</p><p transid="4trans">c</p></onelang>)"
            << QStringList{u"2trans"_s};
        // The table gets 8, its row-cell images get 9 and 10, and the p after the table gets 11.
        // The header image gets no id.
        QTest::newRow("a table before its cell images, header images unnumbered")
            << R"(<onelang lang="en"><p transid="7trans">a</p><table border="all" colnumber="2"><col width="1"></col>)"
               R"(<header><cell><image file="h"></image></cell></header>)"
               R"(<row><cell><image file="a"></image></cell><cell>x<image file="b"></image></cell></row>)"
               R"(<title>T</title></table><p>after</p></onelang>)"
            << R"(<onelang lang="en"><p transid="7trans">a</p><table border="all" colnumber="2" transid="8trans"><col width="1"></col>)"
               R"(<header><cell><image file="h"></image></cell></header>)"
               R"(<row><cell><image file="a" transid="9trans"></image></cell><cell>x<image file="b" transid="10trans"></image></cell></row>)"
               R"(<title>T</title></table><p transid="11trans">after</p></onelang>)"
            << QStringList{u"7trans"_s};
        // The image inside a p in a cell is not numbered; only the image that sits directly in the
        // cell is.
        QTest::newRow("cell images of a numbered table, deeper images unnumbered")
            << R"(<onelang lang="en"><table transid="2trans"><row><cell><p><image file="deep"></image></p></cell>)"
               R"(<cell><image file="a"></image></cell></row></table></onelang>)"
            << R"(<onelang lang="en"><table transid="2trans"><row><cell><p><image file="deep"></image></p></cell>)"
               R"(<cell><image file="a" transid="3trans"></image></cell></row></table></onelang>)"
            << QStringList{u"2trans"_s};
        // The existing cell image id of 9 raises the start, so the new p gets 10 rather than 3.
        QTest::newRow("numbers of cell images count")
            << R"(<onelang lang="en"><table transid="2trans"><row><cell><image transid="9trans"></image></cell></row></table>)"
               R"(<p>new</p></onelang>)"
            << R"(<onelang lang="en"><table transid="2trans"><row><cell><image transid="9trans"></image></cell></row></table>)"
               R"(<p transid="10trans">new</p></onelang>)"
            << QStringList{u"2trans"_s, u"9trans"_s};
        // index, p, notice, list, table and image are numbered 1 to 6 in order. The anchor is not,
        // and neither are the p in the notice or the item in the list.
        QTest::newRow("every block kind, others not")
            << R"(<onelang lang="en"><index><primary>k</primary></index><p>p</p><notice><p>n</p></notice>)"
               R"(<list format="bullet"><item>i</item></list><table></table><image file="i"></image><anchor id="a"></anchor></onelang>)"
            << R"(<onelang lang="en"><index transid="1trans"><primary>k</primary></index><p transid="2trans">p</p>)"
               R"(<notice transid="3trans"><p>n</p></notice><list format="bullet" transid="4trans"><item>i</item></list>)"
               R"(<table transid="5trans"></table><image file="i" transid="6trans"></image><anchor id="a"></anchor></onelang>)"
            << QStringList();
        // 12x counts as 12 and x40trans as 0, so the new p gets 13. The before list keeps both ids
        // as written.
        QTest::newRow("the number is the leading digits")
            << R"(<onelang lang="en"><p transid="12x">a</p><p transid="x40trans">b</p><p output="print">c</p></onelang>)"
            << R"(<onelang lang="en"><p transid="12x">a</p><p transid="x40trans">b</p><p output="print" transid="13trans">c</p></onelang>)"
            << QStringList{u"12x"_s, u"x40trans"_s};
        QTest::newRow("numbered already")
            << R"(<onelang lang="en"><p transid="1trans">a</p><table transid="2trans"><row><cell><image transid="3trans"></image></cell></row></table></onelang>)"
            << R"(<onelang lang="en"><p transid="1trans">a</p><table transid="2trans"><row><cell><image transid="3trans"></image></cell></row></table></onelang>)"
            << QStringList{u"1trans"_s, u"2trans"_s, u"3trans"_s};
        // An empty onelang adds nothing and lists nothing.
        QTest::newRow("empty") << R"(<onelang lang="en"></onelang>)" << R"(<onelang lang="en"></onelang>)" << QStringList();
    }

    void numbersBlocks()
    {
        QFETCH(QString, onelang);
        QFETCH(QString, expected);
        QFETCH(QStringList, before);
        XmlDocument document;
        const XmlNode node = onelangOf(document, onelang);
        QVERIFY(!node.isNull());
        // numbering.before lists the existing transids in document order, as the rows give them.
        const TransIds::Numbering numbering = TransIds::assign(node);
        QCOMPARE(node.xml(), expected);
        QCOMPARE(numbering.before, before);
        // The expected added count is how many more trans" occurrences the result has than the
        // input. An id without trans, such as 12x, is left out of both sides.
        QCOMPARE(numbering.added, int(expected.count(QStringLiteral("trans\"")) - onelang.count(QStringLiteral("trans\""))));
    }

    void valueOfLeadingDigits_data()
    {
        QTest::addColumn<QString>("transid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("number and trans") << "12trans" << qint64(12);
        QTest::newRow("no digits") << "trans" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("digits only") << "007" << qint64(7);
        // Only digits at the start count, so a5 gives 0.
        QTest::newRow("digits later") << "a5" << qint64(0);
        // Eighteen digits are still read in full; the overflow test below uses nineteen.
        QTest::newRow("eighteen digits") << "999999999999999999trans" << qint64(999999999999999999);
    }

    void valueOfLeadingDigits()
    {
        QFETCH(QString, transid);
        QFETCH(qint64, value);
        QCOMPARE(TransIds::valueOf(transid), value);
    }

    // A number too long to count on from stops the numbering with an error;
    // nothing is given.
    void tooLongNumberRaises()
    {
        XmlDocument document;
        // The existing id has nineteen digits before trans, which is the too-long case.
        const XmlNode node = onelangOf(document, uR"(<onelang lang="en"><p transid="1234567890123456789trans">a</p><p>b</p></onelang>)"_s);
        try {
            TransIds::assign(node);
            QFAIL("no error raised");
        } catch (const StoreError &error) {
            QCOMPARE(error.number(), int(StoreError::Overflow));
        }
        // The second p still has no transid, so the error left the block unnumbered.
        QVERIFY(node.xml().endsWith(QStringLiteral("<p>b</p></onelang>")));
    }
};

QTEST_GUILESS_MAIN(tst_transids)
#include "tst_transids.moc"
