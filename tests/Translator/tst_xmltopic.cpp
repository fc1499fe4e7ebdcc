/*
 * Checks cXMLTopic::CompleteLanguage against topics built with an en block list and a de block
 * list, each in its own onelang element under a topic with a title per language. Each data row
 * gives the language to complete, both block lists, the target blocks expected afterwards, the
 * text DeletedItems should return, and whether the call should succeed. On success only the
 * target's blocks are compared. When the call fails or is given the main language, the whole
 * serialized document is compared, because those cases must leave it unchanged. numberedBefore
 * checks which identifiers existed before new blocks were numbered.
 */
#include "Translator/cXMLTopic.h"
#include "platform/xml/XmlDocument.h"
#include "store/mCommon.h"

#include <QtTest>

namespace {

// Set as mCommon::CurrentLanguage in initTestCase and used as the main language of every topic
// topicOf builds.
const QString Main = QStringLiteral("en");

// main and target are pasted in as raw markup, so each must be a well-formed fragment or empty; no
// onelang exists for any language other than en and de.
XmlDocument topicOf(const QString &main, const QString &target)
{
    XmlDocument document;
    document.setValidateOnParse(false);
    const bool loaded = document.loadXML(
        QStringLiteral("<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"s\">T</title>"
                       "<title lang=\"de\" state=\"uncomplete\" stamp=\"s\">T</title><onelang lang=\"en\">")
        + main + QStringLiteral("</onelang><onelang lang=\"de\">") + target + QStringLiteral("</onelang></topic>"));
    // Q_ASSERT does nothing in release builds, so there a malformed row goes on unchecked instead
    // of stopping here.
    Q_ASSERT(loaded);
    return document;
}

// The blocks of the language, as XML text.
QString blocks(const XmlDocument &document, const QString &language)
{
    // Concatenates the serialized children of every onelang whose lang matches, so the result is
    // empty when no such element exists or it holds no blocks. The expected strings spell out
    // attributes in serialization order, with a newly added transid last.
    QString text;
    for (const XmlNode &onelang : document.documentElement().childNodes())
        if (onelang.localName() == QLatin1String("onelang") && onelang.getAttribute(QStringLiteral("lang")) == language)
            for (const XmlNode &block : onelang.childNodes())
                text += block.xml();
    return text;
}

} // namespace

// The alignment of a topic's target language with its main language.
class tst_xmltopic : public QObject
{
    Q_OBJECT

private slots:
    // Set once before any row, so CompleteLanguage sees en as the main language in every row.
    void initTestCase() { mCommon::CurrentLanguage = Main; }

    void completeLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("target");
        // The target's blocks afterwards; for a failure or the main
        // language, the whole document must be as it was.
        QTest::addColumn<QString>("expected");
        // The text expected from DeletedItems: each removed target block's text followed by
        // \r\n\r\n, with a list's items run together, as "cd".
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("ok");

        // Completing the main language itself succeeds, reports nothing deleted and leaves the
        // document as it was.
        QTest::newRow("target is the main language")
            << Main << QStringLiteral("<p>A</p>") << QStringLiteral("<p>a</p>") << QString() << QString() << true;
        // With no target blocks, each main block is copied with a transid numbered from 1, and the
        // image path's en folder becomes de with backslashes: img/en/a.png turns into
        // img\de\a.png.
        QTest::newRow("empty target: copies, image paths rebased")
            << QStringLiteral("de") << QStringLiteral(R"(<p>A</p><image file="img/en/a.png" format="png">D</image>)") << QString()
            << QStringLiteral(R"(<p transid="1trans">A</p><image file="img\de\a.png" format="png" transid="2trans">D</image>)")
            << QString() << true;
        QTest::newRow("empty main")
            << QStringLiteral("de") << QString() << QStringLiteral(R"(<p transid="1trans">a</p><p>b</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p>b</p>)") << QString() << true;
        // The unnumbered main block takes the number after the highest in use, 3trans, and is
        // inserted in main order between its neighbours' translations.
        QTest::newRow("new unnumbered block")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A</p><p>N</p><p transid="2trans">B</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="2trans">b</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="3trans">N</p><p transid="2trans">b</p>)") << QString() << true;
        // Numbering continues from the highest number present, not from the first gap: with 1trans
        // and 3trans in use, D becomes 4trans and 2trans stays unused.
        QTest::newRow("numbered on from the highest")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A</p><p transid="3trans">C</p><p>D</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="3trans">c</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="3trans">c</p><p transid="4trans">D</p>)") << QString() << true;
        // The table and each of its row images are numbered in document order, 8, 9 and 10 after
        // 7trans, while the header image stays unnumbered.
        QTest::newRow("table and its row images numbered")
            << QStringLiteral("de")
            << QStringLiteral(R"(<p transid="7trans">A</p><table border="1" colnumber="1"><header><cell><image file="h.png"></image></cell></header>)"
                              R"(<row><cell><image file="r1.png"></image></cell></row><row><cell><image file="r2.png"></image></cell></row></table>)")
            << QStringLiteral(R"(<p transid="7trans">a</p>)")
            << QStringLiteral(R"(<p transid="7trans">a</p><table border="1" colnumber="1" transid="8trans"><header><cell><image file="h.png"></image></cell></header>)"
                              R"(<row><cell><image file="r1.png" transid="9trans"></image></cell></row>)"
                              R"(<row><cell><image file="r2.png" transid="10trans"></image></cell></row></table>)")
            << QString() << true;
        // The translation's text survives a change in the main text, but the main block's output
        // attribute is copied onto it.
        QTest::newRow("text changed: translation kept, output refreshed")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans" output="online">New</p>)")
            << QStringLiteral(R"(<p transid="1trans">alt</p>)") << QStringLiteral(R"(<p transid="1trans" output="online">alt</p>)")
            << QString() << true;
        QTest::newRow("bold added: kept")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A <sign>B</sign></p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p>)") << QStringLiteral(R"(<p transid="1trans">a</p>)") << QString() << true;
        QTest::newRow("translation emptied: kept")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A <sign>B</sign></p><list transid="2trans"><item>C</item></list>)")
            << QStringLiteral(R"(<p transid="1trans"></p><list transid="2trans"><item></item></list>)")
            << QStringLiteral(R"(<p transid="1trans"></p><list transid="2trans"><item></item></list>)") << QString() << true;
        // Losing the link makes the main block replace the translation; the replaced item had no
        // text, so only the separator \r\n\r\n is reported.
        QTest::newRow("item emptied of its link: replaced")
            << QStringLiteral("de") << QStringLiteral(R"(<list transid="1trans"><item><link ref="t2"></link></item></list>)")
            << QStringLiteral(R"(<list transid="1trans"><item></item></list>)")
            << QStringLiteral(R"(<list transid="1trans"><item><link ref="t2"></link></item></list>)") << QStringLiteral("\r\n\r\n") << true;
        // The added link forces replacement, and the old text is reported flattened, with the
        // sign's content inline: "alt b".
        QTest::newRow("link added: replaced")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A <link ref="t2" weblabel="x"></link></p>)")
            << QStringLiteral(R"(<p transid="1trans">alt <sign>b</sign></p>)")
            << QStringLiteral(R"(<p transid="1trans">A <link ref="t2" weblabel="x"></link></p>)") << QStringLiteral("alt b\r\n\r\n")
            << true;
        // Link ref and anchor id follow the main block (t9, a2), while weblabel and the anchor's
        // name keep the translation's y and m.
        QTest::newRow("link target and anchor refreshed")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A <link ref="t9" weblabel="x"></link><anchor id="a2" name="n"></anchor></p>)")
            << QStringLiteral(R"(<p transid="1trans">a <link ref="t2" weblabel="y"></link><anchor id="a1" name="m"></anchor></p>)")
            << QStringLiteral(R"(<p transid="1trans">a <link ref="t9" weblabel="y"></link><anchor id="a2" name="m"></anchor></p>)")
            << QString() << true;
        QTest::newRow("block removed")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="2trans">b</p><list transid="3trans"><item>c</item><item>d</item></list>)")
            << QStringLiteral(R"(<p transid="1trans">a</p>)") << QStringLiteral("b\r\n\r\ncd\r\n\r\n") << true;
        // A main block whose transid is missing from the target is copied in untranslated at its
        // place in main order.
        QTest::newRow("numbered block missing in the target")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A</p><p transid="2trans">B</p><p transid="3trans">C</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="3trans">c</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="2trans">B</p><p transid="3trans">c</p>)") << QString() << true;
        // 9trans exists nowhere in main, and 2trans comes after 3trans, which is already passed in
        // main order. Both are dropped and reported in target order, z then b, and 2trans is
        // filled from main instead.
        QTest::newRow("target blocks gone or passed are dropped")
            << QStringLiteral("de") << QStringLiteral(R"(<p transid="1trans">A</p><p transid="2trans">B</p><p transid="3trans">C</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="9trans">z</p><p transid="3trans">c</p><p transid="2trans">b</p>)")
            << QStringLiteral(R"(<p transid="1trans">a</p><p transid="2trans">B</p><p transid="3trans">c</p>)")
            << QStringLiteral("z\r\n\r\nb\r\n\r\n") << true;
        // The kept image gets the rebased path; the newly copied one keeps img/en/b.png as it is
        // and takes 2trans.
        QTest::newRow("kept image rebased, walk copy as it is")
            << QStringLiteral("de")
            << QStringLiteral(R"(<image transid="1trans" file="img/en/a.png">A</image><image file="img/en/b.png">B</image>)")
            << QStringLiteral(R"(<image transid="1trans" file="img/en/a.png">a</image>)")
            << QStringLiteral(R"(<image transid="1trans" file="img\de\a.png">a</image><image file="img/en/b.png" transid="2trans">B</image>)")
            << QString() << true;
        QTest::newRow("no block of the target language")
            << QStringLiteral("fr") << QStringLiteral("<p>A</p>") << QString() << QString() << QString() << false;
        // A target block without transid makes the call fail, leaving the document unchanged.
        QTest::newRow("target block without identifier")
            << QStringLiteral("de") << QStringLiteral("<p>A</p>") << QStringLiteral("<p>a</p>") << QString() << QString() << false;
    }

    void completeLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, main);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QFETCH(QString, deleted);
        QFETCH(bool, ok);
        XmlDocument document = topicOf(main, target);
        // Taken before the call, so failing and main-language rows can be checked for leaving the
        // serialization exactly as it was.
        const QString before = document.xml();
        cXMLTopic topic;
        QCOMPARE(topic.CompleteLanguage(document, language), ok);
        // Checked on every row, so a failed call must also report nothing deleted.
        QCOMPARE(topic.DeletedItems(), deleted);
        if (!ok || language == Main)
            QCOMPARE(document.xml(), before);
        else
            QCOMPARE(blocks(document, language), expected);
    }

    // The identifiers present before numbering, tables' row images among them.
    void numberedBefore()
    {
        // Main holds 2trans, an unnumbered B, 5trans, and 6trans inside a table row; the target is
        // empty.
        XmlDocument document = topicOf(
            QStringLiteral(R"(<p transid="2trans">A</p><p>B</p><table transid="5trans"><row><cell><image transid="6trans"></image></cell></row></table>)"),
            QString());
        cXMLTopic topic;
        QVERIFY(topic.CompleteLanguage(document, QStringLiteral("de")));
        // Each identifier present before the call, wrapped in # marks and in document order,
        // including the row image's; B, numbered during the call, is absent.
        QCOMPARE(topic.NumberedBefore(), QStringLiteral("#2trans##5trans##6trans#"));
        // After the call both languages must serialize the same, so B in main must carry the same
        // new transid as its copy.
        QCOMPARE(blocks(document, Main), blocks(document, QStringLiteral("de")));
    }
};

QTEST_GUILESS_MAIN(tst_xmltopic)
#include "tst_xmltopic.moc"
