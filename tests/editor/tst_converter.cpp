/*
 * Tests the converter in both directions: `show` builds an editor HTML page from topic XML, and
 * `save` walks a page back into topic XML using a `cTopic` for the topic's identity, stamp and
 * index entries. Most tests are data driven, with one QTest row per case. Each case compares the
 * page body or the saved XML, the latter against the `canonical` form of the expected text, and
 * `validationError` must return an empty string for what was saved. `ScopedScriptedDialogs`
 * collects the messages a case raises, so their text and style can be checked. `initTestCase` has
 * to run first, because the expected XML carries the "en" language it sets.
 */
#include "common/TestSupport.h"
#include "editor/AttributeCode.h"
#include "editor/ElementCode.h"
#include "editor/TopicProblem.h"
#include "editor/cHTMLDoc.h"
#include "editor/cXMLDoc.h"
#include "platform/htmledit/HtmlDocument.h"
#include "common/ScriptedDialogs.h"
#include "platform/xml/XmlDocument.h"
#include "store/cTopic.h"
#include "store/mCommon.h"
#include "support/ConverterSupport.h"

#include <QRegularExpression>
#include <QtTest>

using namespace ConverterSupport;

namespace {

// Opening of every constructed topic: a title in "en" with a fixed state and stamp, then the one
// "en" language block that `topicWith` fills.
const QString Head = QStringLiteral(R"(<topic id="topic1"><title lang="en" state="uncomplete" stamp="1.1.2024 9:00:00">T</title><onelang lang="en">)");
const QString Tail = QStringLiteral("</onelang></topic>");

// Wraps block XML in `Head` and `Tail`; with an empty argument it yields a topic that has a title
// and an empty language block.
QString topicWith(const QString &blocks)
{
    return Head + blocks + Tail;
}

// Reads a fixture from the "editor/roundtrip/" folder as UTF-8 and trims it, so that surrounding
// whitespace or a final newline in the file cannot change a comparison.
QString fixtureText(const QString &name)
{
    return QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(QStringLiteral("editor/roundtrip/") + name))).trimmed();
}

// The topic XML of a page whose body is h1 "T" followed by blocks.
QString savedFromBody(const QString &blocks, const QString &baseUrl = {})
{
    // The h1 becomes the topic title when saved, which is why every expected topic in this file
    // has the title "T".
    HtmlDocument page(QStringLiteral("<html><head></head><body><h1>T</h1>") + blocks + QStringLiteral("</body></html>"));
    // `describe` on an empty topic supplies the id, language and stamp the save needs; the blocks
    // come from the page alone.
    return save(page, describe(topicWith({})), baseUrl);
}

// The column count and the widths of the last table of a saved topic.
QStringList columnsOf(const QString &xml)
{
    // Parsing is not validated here, so the columns can be read from any saved text.
    XmlDocument document;
    document.setValidateOnParse(false);
    document.loadXML(xml);
    // Topic, then its last child (the language block), then that block's last child; the callers
    // place the table as the last block, so this node is the table.
    const XmlNode table = document.documentElement().lastChild().lastChild();
    // Index 0 holds `colnumber`; each `col` child then adds its width in document order, and rows,
    // cells and the caption are skipped.
    QStringList result{table.getAttribute(QStringLiteral("colnumber"))};
    for (XmlNode child = table.firstChild(); child; child = child.nextSibling()) {
        if (child.nodeName() == QLatin1String("col"))
            result << child.getAttribute(QStringLiteral("width"));
    }
    return result;
}

// The table attributes and column widths saved from a page holding one table with rows.
QStringList savedColumns(const QString &rows)
{
    // A `<p title="table">` around the table is the page shape that the walker saves as a topic
    // table, as `pageShapes` shows.
    return columnsOf(savedFromBody(QStringLiteral(R"(<p title="table"><table border="1"><tbody>)") + rows
                                   + QStringLiteral("</tbody></table></p>")));
}

// Builds cell text of a given length, so that the rows in the width tests state their character
// counts as plain numbers.
QString chars(int count)
{
    return QString(count, QLatin1Char('x'));
}

} // namespace

class tst_converter : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests; the outputs that carry lang="en" from a `cTopic` given no
    // language depend on `CurrentLanguage` being set here.
    void initTestCase()
    {
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        mCommon::CurrentLanguage = QStringLiteral("en");
    }

    void codeTables_data()
    {
        QTest::addColumn<int>("elementCode");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("attributeCode");
        QTest::addColumn<QString>("attribute");
        // Element and attribute codes are checked side by side but independently; several element
        // codes share a name (5 and 31 give "p", 41 and 33 give "title"). Codes with no element
        // give "", and attribute codes without a name, including 18 past the end, give
        // "unknown_attrib".
        QTest::newRow("paragraph, id") << 5 << "p" << 1 << "id";
        QTest::newRow("notice paragraph, output") << 31 << "p" << 3 << "output";
        QTest::newRow("paragraph header, image format") << 41 << "title" << 6 << "format";
        QTest::newRow("table caption, list format") << 33 << "title" << 11 << "format";
        QTest::newRow("column, width") << 35 << "col" << 16 << "width";
        QTest::newRow("cell, align") << 29 << "cell" << 13 << "align";
        QTest::newRow("image caption showing, unmapped 2") << 37 << "" << 2 << "unknown_attrib";
        QTest::newRow("closing code, unmapped 4") << 6 << "" << 4 << "unknown_attrib";
        QTest::newRow("outside the range") << 43 << "" << 18 << "unknown_attrib";
    }
    void codeTables()
    {
        QFETCH(int, elementCode);
        QFETCH(QString, element);
        QFETCH(int, attributeCode);
        QFETCH(QString, attribute);
        QCOMPARE(ElementCode::xmlElementName(elementCode), element);
        QCOMPARE(AttributeCode::xmlAttributeName(attributeCode), attribute);
    }

    // Topic XML -> page -> topic XML, on the page as built and on the page
    // read back from its text, as the browser hands it over.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("baseUrl");
        // Every row expects its own fixture back, except the last two; only the last one passes a
        // base URL, which is cut from the stored paths.
        QTest::newRow("paragraphs, signs, links, anchors, index") << "paragraphs.xml" << "paragraphs.xml" << "";
        QTest::newRow("images, notices, lists") << "blocks.xml" << "blocks.xml" << "";
        QTest::newRow("tables") << "tables.xml" << "tables.xml" << "";
        QTest::newRow("empty block") << "empty.xml" << "empty.xml" << "";
        QTest::newRow("stored topic: other languages and context left out") << "stored.xml" << "stored.expected.xml" << "";
        QTest::newRow("widths anew, second transid dropped, base URL cut") << "changes.xml" << "changes.expected.xml"
                                                                             << "/projects/Book/";
    }
    void roundTrip()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, expected);
        QFETCH(QString, baseUrl);
        // Only the expected text goes through `canonical`; the save result is compared with it as
        // it comes.
        const QString input = fixtureText(fixture);
        const QString output = canonical(fixtureText(expected));
        const cTopic topic = describe(input);

        HtmlDocument page;
        // `show` returns true only when the whole topic could be placed on the page.
        QVERIFY(show(input, page));
        QCOMPARE(save(page, topic, baseUrl), output);
        // A second page is parsed from the first page's HTML text. Its save must give the same
        // XML, so attributes such as `transid` or `colwidths` have to survive being written out
        // and read back.
        HtmlDocument reread(page.html());
        QCOMPARE(save(reread, topic, baseUrl), output);
        // An empty reason from the validator means the saved topic is valid.
        QCOMPARE(validationError(output), QString());
    }

    void pageShapes_data()
    {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("body");
        // A sign becomes strong, a paragraph header becomes u, and `output` turns into the class
        // of the block.
        QTest::newRow("paragraph, sign, header")
            << R"(<p output="online" transid="1trans">a<sign>b</sign><title>H</title></p>)"
            << R"(<h1>T</h1><p class="online" transid="1trans">a<strong>b</strong><u>H</u></p>)";
        // A local link's own text is replaced by "link to" plus its ref. A web link shows its
        // `weblabel`, and an anchor's id becomes the a name with its name as the text.
        QTest::newRow("links and anchor")
            << R"(<p><link ref="topic3">ignored</link><link ref="http://x/" weblabel="X"/><anchor id="anchor1" name="N"/></p>)"
            << R"(<h1>T</h1><p><a href="topic3" target="local">link to topic3</a><a href="http://x/" target="web">X</a><a class="anchor" name="anchor1">N</a></p>)";
        QTest::newRow("image with caption")
            << R"(<image file="img\en\a.png" format="PNG" scale="100" output="print" transid="2trans">Cap <sign>b</sign></image>)"
            << R"(<h1>T</h1><p title="image" class="print"><img src="img\en\a.png" alt="PNG" scale="100" transid="2trans"><br><em title="image">Cap <strong>b</strong></em></p>)";
        QTest::newRow("image without caption")
            << R"(<image file="f.gif" format="GIF" scale="50"/>)"
            << R"(<h1>T</h1><p title="image"><img src="f.gif" alt="GIF" scale="50"><br><em title="image"></em></p>)";
        // Border "none" becomes border="0" with dottedBorder on every cell. Header rows carry
        // class "header", the col widths are joined into `colwidths`, and the caption follows the
        // table as an em.
        QTest::newRow("table without border: dotted cells")
            << R"(<table border="none" transid="3trans" output="online" colnumber="1"><header><cell>H</cell></header><row><cell align="right">C</cell></row><col width="1*"/><title>Cap</title></table>)"
            << R"(<h1>T</h1><p title="table" class="online"><table cellspacing="0" cellpadding="5" transid="3trans" border="0" colnumber="1" colwidths="1*"><tbody><tr class="header"><td class="dottedBorder">H</td></tr><tr><td class="dottedBorder" align="right">C</td></tr></tbody></table><em title="table">Cap</em></p>)";
        QTest::newRow("table with border, image in a cell, caption after the rows")
            << R"(<table border="all" colnumber="1"><row><cell><image file="f" format="GIF" scale="100">ic</image></cell></row><title>tc</title></table>)"
            << R"(<h1>T</h1><p title="table"><table cellspacing="0" cellpadding="5" border="1" colnumber="1"><tbody><tr><td><p title="image"><img src="f" alt="GIF" scale="100"><br><em title="image">ic</em></p></td></tr></tbody></table><em title="table">tc</em></p>)";
        // Only "none" and "all" are mapped; any other border value is written as an empty border
        // attribute.
        QTest::newRow("table border of another value stays empty")
            << R"(<table border="thick" colnumber="1"><row><cell>C</cell></row></table>)"
            << R"(<h1>T</h1><p title="table"><table cellspacing="0" cellpadding="5" border="" colnumber="1"><tbody><tr><td>C</td></tr></tbody></table></p>)";
        QTest::newRow("notice")
            << R"(<notice output="print" transid="4trans"><title>W</title><p>x</p></notice>)"
            << R"(<h1>T</h1><dl class="print" transid="4trans"><dd><strong>W</strong></dd><dd>x</dd></dl>)";
        QTest::newRow("lists")
            << R"(<list format="number" transid="5trans"><item>a</item></list><list format="bullet"><item>b</item></list>)"
            << R"(<h1>T</h1><ol transid="5trans"><li>a</li></ol><ul><li>b</li></ul>)";
        // Comments and processing instructions are dropped, while CDATA content becomes text and
        // is escaped on the page.
        QTest::newRow("comments and instructions are no text, character data is")
            << R"(<p>a<!-- note --><?hint x?>b<![CDATA[<c>]]></p>)"
            << R"(<h1>T</h1><p>ab&lt;c&gt;</p>)";
        // Index entries are not shown, and an unknown element is dropped together with its text.
        QTest::newRow("index, col and unknown elements skipped")
            << R"(<index><primary>k</primary></index><p>a<unknown>b</unknown></p>)"
            << R"(<h1>T</h1><p>a</p>)";
    }
    void pageShapes()
    {
        QFETCH(QString, blocks);
        QFETCH(QString, body);
        HtmlDocument page;
        QVERIFY(show(topicWith(blocks), page));
        QCOMPARE(bodyHtml(page), body);
    }

    // An element lacking an attribute it needs is left out alone: the blocks
    // after it are still shown, and the walker reports the topic as not whole.
    void brokenElementKeepsFollowingBlocks_data()
    {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("body");
        // Each broken element is dropped with all its content, and what follows it still appears.
        // Inside a cell only the image goes, while the cell keeps its text and the table keeps its
        // second cell.
        QTest::newRow("image without scale")
            << R"(<p>before</p><image file="f" format="PNG">cap</image><p>after</p>)"
            << "<h1>T</h1><p>before</p><p>after</p>";
        QTest::newRow("link without ref")
            << R"(<p>a<link/>b</p><p>after</p>)" << "<h1>T</h1><p>ab</p><p>after</p>";
        QTest::newRow("anchor without name")
            << R"(<p><anchor id="anchor1"/>a</p><p>after</p>)" << "<h1>T</h1><p>a</p><p>after</p>";
        QTest::newRow("list without format")
            << R"(<list><item>a</item></list><p>after</p>)" << "<h1>T</h1><p>after</p>";
        QTest::newRow("table without border")
            << R"(<table colnumber="1"><row><cell>a</cell></row></table><p>after</p>)" << "<h1>T</h1><p>after</p>";
        QTest::newRow("image in a cell without file")
            << R"(<table border="all" colnumber="2"><row><cell><image format="PNG" scale="1"/>a</cell><cell>b</cell></row></table><p>after</p>)"
            << R"(<h1>T</h1><p title="table"><table cellspacing="0" cellpadding="5" border="1" colnumber="2"><tbody><tr><td>a</td><td>b</td></tr></tbody></table></p><p>after</p>)";
    }
    void brokenElementKeepsFollowingBlocks()
    {
        QFETCH(QString, blocks);
        QFETCH(QString, body);
        // No message may be raised: the loss is reported only through `show` returning false.
        ScopedScriptedDialogs script;
        HtmlDocument page;
        QVERIFY(!show(topicWith(blocks), page));
        QCOMPARE(bodyHtml(page), body);
        QVERIFY(script.messages().isEmpty());
    }

    void languageWithoutLangIsNotWhole()
    {
        HtmlDocument page;
        // The title and the language block that lack `lang` are skipped and the "en" ones are
        // shown; `show` still returns false.
        const QString topic = QStringLiteral(R"(<topic id="topic1"><title>X</title><title lang="en" state="uncomplete" stamp="s">T</title>)"
                                             R"(<onelang><p>?</p></onelang><onelang lang="en"><p>a</p></onelang></topic>)");
        QVERIFY(!show(topic, page));
        QCOMPARE(bodyHtml(page), QStringLiteral("<h1>T</h1><p>a</p>"));
    }

    // A topic document with a document type: the topic is found, entities show their text.
    void documentTypeAndEntityReference()
    {
        HtmlDocument page;
        // The entity value holds a character reference that XML expands again where the entity is
        // used, so the page shows a literal tag as escaped text, not as markup.
        QVERIFY(show(QStringLiteral("<!DOCTYPE topic [<!ENTITY product \"Vellumor &#38;#60;b>\">]>") + topicWith(QStringLiteral("<p>Use &product;.</p>")), page));
        QCOMPARE(bodyHtml(page), QStringLiteral("<h1>T</h1><p>Use Vellumor &lt;b&gt;.</p>"));
    }

    void documentWithoutTopic()
    {
        ScopedScriptedDialogs script;
        HtmlDocument page;
        QVERIFY(!show(QStringLiteral("<chapter><p>a</p></chapter>"), page));
        // A document without a topic element raises a single OK-only message and leaves the page
        // body empty.
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Child <topic> element not found!")});
        QCOMPARE(script.shown().first().style, int(Dialogs::OKOnly));
        QCOMPARE(bodyHtml(page), QString());
    }

    // Saving: what the editor HTML walker makes of a page.
    void editorWalker_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("blocks");
        // span, font and i are dropped but keep their text, while b is saved as a sign just like
        // strong.
        QTest::newRow("wrappers keep their text, b is a sign")
            << R"(<p>a <span style="color:red">b</span> <font color="red">c</font> <b>d</b> <i>e</i></p>)" << ""
            << "<p>a b c <sign>d</sign> e</p>";
        QTest::newRow("wrapper inside a web link")
            << R"(<p><a href="http://x/" target="web"><span>X</span></a></p>)" << ""
            << R"(<p><link ref="http://x/" weblabel="X"/></p>)";
        QTest::newRow("wrapper inside a notice item and a cell")
            << R"(<dl><dd><span>n</span></dd></dl><p title="table"><table border="1"><tbody><tr><td><font>abc</font></td></tr></tbody></table></p>)"
            << "" << R"(<notice><p>n</p></notice><table border="all" colnumber="1"><row><cell>abc</cell></row><col width="2*"/></table>)";
        // The label and the description are gathered across nested wrappers, and the comment
        // inside the anchor adds no text.
        QTest::newRow("web label and anchor description split by wrappers stay whole")
            << R"(<p><a href="http://x/" target="web">My <i>great</i> site</a><a class="anchor" name="anchor1">A <span>b</span><!-- c --> d</a></p>)"
            << "" << R"(<p><link ref="http://x/" weblabel="My great site"/><anchor id="anchor1" name="A b d"/></p>)";
        QTest::newRow("web link and anchor without text keep label and description")
            << R"(<p><a href="http://x/" target="web"></a><a class="anchor" name="anchor1"></a>x</p>)"
            << "" << R"(<p><link ref="http://x/" weblabel=""/><anchor id="anchor1" name=""/>x</p>)";
        // An a with an href but no target is neither link nor anchor, so only its text joins the
        // paragraph.
        QTest::newRow("href without target joins the paragraph")
            << R"(<p>see <a href="http://x/">there</a></p>)" << "" << "<p>see there</p>";
        QTest::newRow("a without target or name keeps its text")
            << R"(<p>see <a id="x">this <b>part</b></a></p>)" << "" << "<p>see this <sign>part</sign></p>";
        // A local link saves only its ref; the text shown for it is not kept.
        QTest::newRow("local link loses its text")
            << R"(<p><a href="topic3" target="local">whatever</a></p>)" << "" << R"(<p><link ref="topic3"/></p>)";
        // An empty paragraph is dropped, but one holding only a non-breaking space is kept with
        // the U+00A0 character.
        QTest::newRow("empty paragraph dropped, non-breaking space kept")
            << "<p></p><p>&nbsp;</p>" << "" << QString::fromUtf8("<p>\u00a0</p>");
        QTest::newRow("paragraph with another title and nothing to show dropped")
            << R"(<p title="x"><br></p><p>kept</p>)" << "" << "<p>kept</p>";
        QTest::newRow("image size not saved")
            << R"(<p title="image"><img src="img\en\a.png" alt="PNG" scale="100" width="20" height="30"><br><em title="image">c</em></p>)"
            << "" << R"(<image file="img\en\a.png" format="PNG" scale="100">c</image>)";
        // An image paragraph with neither image nor caption saves nothing at all.
        QTest::newRow("image paragraph without image or text dropped") << R"(<p title="image"> <br></p>)" << "" << "";
        QTest::newRow("caption without its image kept as a paragraph")
            << R"(<p title="image"><br><em title="image">c<strong>ap</strong></em></p>)" << "" << "<p>c<sign>ap</sign></p>";
        QTest::newRow("caption without its table kept as a paragraph")
            << R"(<p title="table"><em title="table">cap</em></p>)" << "" << "<p>cap</p>";
        // The base "/proj/" is cut from file URLs under it; a link to a different folder keeps its
        // full URL.
        QTest::newRow("base URL cut from sources and targets")
            << R"(<p title="image"><img src="file:///proj/img\en\a.png" alt="PNG" scale="100"></p><p><a href="file:///proj/x.html" target="web">w</a><a href="file:///other/y.html" target="local">l</a></p>)"
            << "/proj/" << R"(<image file="img\en\a.png" format="PNG" scale="100"/><p><link ref="x.html" weblabel="w"/><link ref="file:///other/y.html"/></p>)";
        // The second block carrying "1trans" loses it, while "2trans" on a later block is kept.
        QTest::newRow("a translation identifier stays on its first block")
            << R"(<p transid="1trans">a</p><ul transid="1trans"><li>b</li></ul><dl transid="2trans"><dd>c</dd></dl>)" << ""
            << R"(<p transid="1trans">a</p><list format="bullet"><item>b</item></list><notice transid="2trans"><p>c</p></notice>)";
        // Only the first bold-only item becomes the notice title; a later one is saved as a
        // paragraph holding a sign.
        QTest::newRow("notice title only first")
            << "<dl><dd><strong>T</strong></dd><dd><strong>S</strong></dd><dd>p</dd></dl>" << ""
            << "<notice><title>T</title><p><sign>S</sign></p><p>p</p></notice>";
        QTest::newRow("bold word with more text is no notice title")
            << "<dl><dd><strong>Bold</strong> text</dd></dl>" << "" << "<notice><p><sign>Bold</sign> text</p></notice>";
        // A title that would head no paragraph, or stand after one, could not be saved.
        QTest::newRow("bold item alone is a paragraph")
            << "<dl><dd><strong>B</strong></dd></dl>" << "" << "<notice><p><sign>B</sign></p></notice>";
        QTest::newRow("bold item after a paragraph is a paragraph")
            << "<dl><dd>p</dd><dd><strong>B</strong></dd><dd>q</dd></dl>" << ""
            << "<notice><p>p</p><p><sign>B</sign></p><p>q</p></notice>";
        QTest::newRow("b alone is a notice title")
            << "<dl><dd><b>T</b></dd><dd>p</dd></dl>" << "" << "<notice><title>T</title><p>p</p></notice>";
        // A numeric border other than 0 draws all borders, while a text value or a missing
        // attribute saves "none".
        QTest::newRow("border 2 draws borders")
            << R"(<p title="table"><table border="2"><tbody><tr><td>a</td></tr></tbody></table></p>)" << ""
            << R"(<table border="all" colnumber="1"><row><cell>a</cell></row><col width="2*"/></table>)";
        QTest::newRow("border of text draws none")
            << R"(<p title="table"><table border="thick"><tbody><tr><td>a</td></tr></tbody></table></p>)" << ""
            << R"(<table border="none" colnumber="1"><row><cell>a</cell></row><col width="2*"/></table>)";
        QTest::newRow("no border attribute")
            << R"(<p title="table" class="print"><table><tbody><tr><td align="center">a</td></tr></tbody></table><em title="table">c</em></p>)" << ""
            << R"(<table border="none" output="print" colnumber="1"><row><cell align="center">a</cell></row><col width="2*"/><title>c</title></table>)";
        // `colnumber` counts the longest row, but only one width is written, matching the first
        // data row's single cell.
        QTest::newRow("row with more cells than the first data row")
            << R"(<p title="table"><table border="1"><tbody><tr><td>aa</td></tr><tr><td>bb</td><td>cccc</td></tr></tbody></table></p>)" << ""
            << R"(<table border="all" colnumber="2"><row><cell>aa</cell></row><row><cell>bb</cell><cell>cccc</cell></row><col width="5*"/></table>)";
        // Tables without cells save `colnumber` 0 and no col elements, and the paragraph after
        // them is still saved.
        QTest::newRow("table without cells")
            << R"(<p title="table"><table border="1"><tbody><tr></tr></tbody></table></p><p title="table"><table border="0"></table></p><p>after</p>)" << ""
            << R"(<table border="all" colnumber="0"/><table border="none" colnumber="0"/><p>after</p>)";
        QTest::newRow("th is a cell")
            << R"(<p title="table"><table border="1"><tbody><tr><th>h</th></tr></tbody></table></p>)" << ""
            << R"(<table border="all" colnumber="1"><row><cell>h</cell></row><col width="2*"/></table>)";
        QTest::newRow("anchor")
            << R"(<p><a class="anchor" name="anchor1">Desc</a>x</p>)" << "" << R"(<p><anchor id="anchor1" name="Desc"/>x</p>)";
        QTest::newRow("numbered list")
            << "<ol><li>a <strong>b</strong></li></ol>" << "" << R"(<list format="number"><item>a <sign>b</sign></item></list>)";
        QTest::newRow("div and em pass through") << "<div><p>a<em>b</em></p></div>" << "" << "<p>ab</p>";
        QTest::newRow("comments are no text") << "<p>a<!-- note -->b</p>" << "" << "<p>ab</p>";
        QTest::newRow("output classes")
            << R"(<p class="print">a</p><dl class="online"><dd>n</dd></dl>)" << ""
            << R"(<p output="print">a</p><notice output="online"><p>n</p></notice>)";
    }
    void editorWalker()
    {
        QFETCH(QString, body);
        QFETCH(QString, baseUrl);
        QFETCH(QString, blocks);
        // Checks both that the XML matches and that it validates, so a shape the validator would
        // reject fails here even if its text is right.
        const QString saved = savedFromBody(body, baseUrl);
        QCOMPARE(saved, canonical(topicWith(blocks)));
        QCOMPARE(validationError(saved), QString());
    }

    // What the page shows and the topic has no place for stops the save,
    // named as the part to rewrite or delete: it is never dropped unsaid.
    void unplacedTextIsAProblemPart_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("part");
        // Shared pieces for the rows below; each row puts something the topic cannot hold next to
        // an image or a table.
        const QString image = QStringLiteral(R"(<img src="a.png" alt="PNG" scale="100">)");
        const QString table = QStringLiteral(R"(<table border="1"><tbody><tr><td>c</td></tr></tbody></table>)");
        // The problem part quotes the stray text, or says "(empty)" when the extra part has no
        // text, as with the second image.
        QTest::newRow("text before the image")
            << QStringLiteral(R"(<p title="image">word )") + image + QStringLiteral(R"(<br><em title="image">cap</em></p>)") << "text beside the image \"word\"";
        QTest::newRow("text after the caption")
            << QStringLiteral(R"(<p title="image">)") + image + QStringLiteral(R"(<br><em title="image">cap</em> more words</p>)")
            << "text beside the image \"more words\"";
        QTest::newRow("a second image") << QStringLiteral(R"(<p title="image">)") + image + image + QStringLiteral(R"(<br><em title="image">cap</em></p>)")
                                        << "text beside the image (empty)";
        QTest::newRow("a caption without its image, and text") << R"(<p title="image"><br><em title="image">cap</em>text</p>)"
                                                               << "text beside the image \"text\"";
        QTest::newRow("text beside a table") << QStringLiteral(R"(<p title="table">)") + table + QStringLiteral(R"(<em title="table">cap</em>tail</p>)")
                                             << "text beside the table \"tail\"";
        // A table that is not directly inside its `<p title="table">` is reported with its cell
        // text.
        QTest::newRow("a table outside its paragraph")
            << QStringLiteral("<div>") + table + QStringLiteral("</div><p>after</p>") << "table outside its paragraph \"c\"";
        QTest::newRow("a paragraph of another kind") << R"(<p title="x">gone</p>)" << "paragraph \"gone\"";
    }
    void unplacedTextIsAProblemPart()
    {
        QFETCH(QString, body);
        QFETCH(QString, part);
        ScopedScriptedDialogs script;
        HtmlDocument page(QStringLiteral("<html><head></head><body><h1>T</h1>") + body + QStringLiteral("</body></html>"));
        // A blocked save returns an empty string and raises exactly one message naming the part.
        QCOMPARE(save(page, describe(topicWith({}))), QString());
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Topic is not valid! Please rewrite or delete problem part.\r\n\r\n"
                                                               "Problem part: ") + part});
    }

    // Where no one part is to blame, the validator's reason is told as what
    // cannot go where, with what to do; a reason that names no part the
    // writer knows stays its own.
    void misplacedPartTold_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("told");
        const QString list = QStringLiteral(R"(<list format="bullet"><item>b</item></list>)");
        const QString table = QStringLiteral(R"(<table border="all" colnumber="1"><row><cell>c</cell></row></table>)");
        // Each reason comes from the validator on a topic it rejects, and
        // `TopicProblem::misplaced` turns it into advice in the writer's terms.
        QTest::newRow("no title") << R"(<topic id="topic1"><onelang lang="en"><p>x</p></onelang></topic>)"
                                  << "A topic always begins with its title: the title cannot become another kind of block."
                                     " Change its words instead.";
        QTest::newRow("a list in a list item")
            << topicWith(QStringLiteral(R"(<list format="bullet"><item>a)") + list + QStringLiteral("</item></list>"))
            << "A list cannot go inside a list item: put it before or after the list item instead.";
        QTest::newRow("a table in a table cell")
            << topicWith(QStringLiteral(R"(<table border="all" colnumber="1"><row><cell>)") + table + QStringLiteral("</cell></row></table>"))
            << "A table cannot go inside a table cell: put it before or after the table cell instead.";
        QTest::newRow("an image in a paragraph")
            << topicWith(QStringLiteral(R"(<p>a<image file="a.png" format="PNG" scale="100">c</image></p>)"))
            << "An image cannot go inside a paragraph: put it before or after the paragraph instead.";
        // The title's text is shared by many parts, so no single part can be named and `misplaced`
        // returns an empty string.
        QTest::newRow("bold text in the title, whose text many parts share")
            << QStringLiteral(R"(<topic id="topic1"><title lang="en">T<sign>x</sign></title><onelang lang="en"></onelang></topic>)")
            << QString();
    }
    void misplacedPartTold()
    {
        QFETCH(QString, topic);
        QFETCH(QString, told);
        const QString reason = validationError(topic);
        QVERIFY(!reason.isEmpty());
        QCOMPARE(TopicProblem::misplaced(reason), told);
    }

    // Typed or pasted into the live page, they would make the topic unsavable.
    void charactersXmlForbidsLeftOut()
    {
        HtmlDocument page(QStringLiteral("<html><head></head><body><h1>T</h1><p>x</p></body></html>"));
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
        // childAt(1) is the paragraph, because the h1 is child 0. The text mixes control
        // characters, the noncharacter 0xFFFE and the lone surrogate 0xD800 with a tab and the
        // four-byte character in `emoji`.
        page.body()->childAt(1)->firstChild()->setNodeValue(QStringLiteral("a") + QChar(0x1) + QStringLiteral("b") + QChar(0xC)
                                                            + QStringLiteral("c") + QChar(0xFFFE) + QStringLiteral("d\t") + emoji
                                                            + QChar(0xD800) + QStringLiteral("e"));
        const QString saved = save(page, describe(topicWith({})));
        // Only the characters XML forbids are removed: the tab and the four-byte character stay,
        // and the letters close up as "abcd".
        QCOMPARE(saved, canonical(topicWith(QStringLiteral("<p>abcd\t") + emoji + QStringLiteral("e</p>"))));
        QCOMPARE(validationError(saved), QString());
    }

    void twoHeadingsGiveTwoTitles()
    {
        // The page has two h1 headings and no other blocks.
        HtmlDocument page(QStringLiteral("<html><head></head><body><h1>A</h1><h1>B</h1></body></html>"));
        cTopic topic;
        topic.setID(QStringLiteral("topic5"));
        topic.setStamp(QStringLiteral("s"));
        // Each heading becomes a title in "en" with the given stamp; the second heading's title is
        // written first, and the language block stays empty.
        QCOMPARE(save(page, topic),
                 QStringLiteral(R"(<topic id="topic5"><title lang="en" state="uncomplete" stamp="s">B</title>)"
                                R"(<title lang="en" state="uncomplete" stamp="s">A</title><onelang lang="en"></onelang></topic>)"));
    }

    void columnWidths_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("expected");
        // Builds one tr holding one td per number, each cell that many characters long; a
        // non-empty class marks the row, such as "header".
        const auto row = [](std::initializer_list<int> cells, const QString &rowClass = {}) {
            QString text = rowClass.isEmpty() ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"%1\">").arg(rowClass);
            for (int cell : cells)
                text += QStringLiteral("<td>") + chars(cell) + QStringLiteral("</td>");
            return text + QStringLiteral("</tr>");
        };
        // The row name gives the column averages 5, 15 and 40, their mean 20 and half of it 10; 5
        // is below the half and gets 1*, 15 stays within the mean and gets 2*, and 40 gets 5*.
        QTest::newRow("averages 5, 15, 40: mean 20, half 10") << row({4, 10, 30}) + row({6, 20, 50})
                                                             << QStringList{QStringLiteral("3"), QStringLiteral("1*"), QStringLiteral("2*"), QStringLiteral("5*")};
        QTest::newRow("mean 17: half 8") << row({8, 26}) << QStringList{QStringLiteral("2"), QStringLiteral("2*"), QStringLiteral("5*")};
        QTest::newRow("mean 19: half 10") << row({9, 29}) << QStringList{QStringLiteral("2"), QStringLiteral("1*"), QStringLiteral("5*")};
        // The averages are 1, 1 and 40, so the mean is 14; 40 is above twice the mean, 28, and so
        // gets 10*.
        QTest::newRow("above twice the mean") << row({1, 1, 40}) << QStringList{QStringLiteral("3"), QStringLiteral("1*"), QStringLiteral("1*"), QStringLiteral("10*")};
        QTest::newRow("average 2.5 rounds to 2") << row({2, 9}) + row({3, 9}) << QStringList{QStringLiteral("2"), QStringLiteral("1*"), QStringLiteral("5*")};
        // A table with only a header row saves its column count and no widths.
        QTest::newRow("header row only") << row({1, 2}, QStringLiteral("header")) << QStringList{QStringLiteral("2")};
        // A header row above the data rows is left out of the averages, so both columns average 1
        // and get the same width; below a data row it is counted like data.
        QTest::newRow("header above the data rows not counted") << row({24, 1}, QStringLiteral("header")) + row({1, 1})
                                                                << QStringList{QStringLiteral("2"), QStringLiteral("2*"), QStringLiteral("2*")};
        QTest::newRow("header below a data row counted") << row({1, 1}) + row({10, 1}, QStringLiteral("header"))
                                                         << QStringList{QStringLiteral("2"), QStringLiteral("5*"), QStringLiteral("1*")};
        QTest::newRow("longer row than the first data row") << row({2}) + row({2, 4}) << QStringList{QStringLiteral("2"), QStringLiteral("5*")};
        QTest::newRow("last row without cells") << row({1}) + row({}) << QStringList{QStringLiteral("1"), QStringLiteral("2*")};
        // With no cells the count is 0 and no width is written, so no average is taken over zero
        // cells.
        QTest::newRow("no cells at all") << row({}) << QStringList{QStringLiteral("0")};
    }
    void columnWidths()
    {
        QFETCH(QString, rows);
        QFETCH(QStringList, expected);
        QCOMPARE(savedColumns(rows), expected);
    }

    // Nobody can change a column's width on the page: a table keeps the
    // widths it was shown with while it has as many columns as it was read
    // with; one that lost or gained a column gets them from its text.
    void readWidthsStay_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("expected");
        // Two cells of 4 and 16 characters, whose text alone would give 1* and 5*.
        const QString rows = QStringLiteral("<row><cell>aaaa</cell><cell>aaaaaaaaaaaaaaaa</cell></row>");
        const QString twoFive = QStringLiteral(R"(<col width="2*"/><col width="5*"/>)");
        const auto table = [](const QString &number, const QString &content) {
            // Fills in `colnumber` and the table content, so each row can choose a count and where
            // the col elements stand.
            return QStringLiteral(R"(<table border="all" colnumber="%1">%2</table>)").arg(number, content);
        };
        // The shown widths 2* and 5* are kept even though the text would give other ones.
        QTest::newRow("widths the text would not give") << table(QStringLiteral("2"), rows + twoFive) << "" << QStringList{QStringLiteral("2"), QStringLiteral("2*"), QStringLiteral("5*")};
        QTest::newRow("three widths")
            << table(QStringLiteral("3"), QStringLiteral("<row><cell>a</cell><cell>b</cell><cell>") + chars(40)
                              + QStringLiteral(R"(</cell></row><col width="1*"/><col width="2*"/><col width="5*"/>)"))
            << "" << QStringList{QStringLiteral("3"), QStringLiteral("1*"), QStringLiteral("2*"), QStringLiteral("5*")};
        // Widths without a star are kept just as they were read.
        QTest::newRow("widths of another form") << table(QStringLiteral("2"), rows + QStringLiteral(R"(<col width="1"/><col width="2"/>)")) << ""
                                               << QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("columns before the rows") << table(QStringLiteral("2"), twoFive + rows) << "" << QStringList{QStringLiteral("2"), QStringLiteral("2*"), QStringLiteral("5*")};
        QTest::newRow("no widths read") << table(QStringLiteral("2"), rows) << "" << QStringList{QStringLiteral("2")};
        // The added cell of 1 character gives cells of 4, 16 and 1, so all three widths are worked
        // out anew from the text: 2*, 10* and 1*.
        QTest::newRow("a column inserted") << table(QStringLiteral("2"), rows + twoFive) << "insert" << QStringList{QStringLiteral("3"), QStringLiteral("2*"), QStringLiteral("10*"), QStringLiteral("1*")};
        QTest::newRow("a column deleted") << table(QStringLiteral("2"), rows + twoFive) << "delete" << QStringList{QStringLiteral("1"), QStringLiteral("2*")};
        // A `colnumber` of 3 that the two cells do not fill counts as a changed table, so the
        // widths come from the text (1* and 5*) and `colnumber` becomes 2.
        QTest::newRow("a column count the cells do not have") << table(QStringLiteral("3"), rows + twoFive) << "" << QStringList{QStringLiteral("2"), QStringLiteral("1*"), QStringLiteral("5*")};
    }
    void readWidthsStay()
    {
        QFETCH(QString, table);
        QFETCH(QString, edit);
        QFETCH(QStringList, expected);
        const QString input = topicWith(table);
        HtmlDocument page;
        QVERIFY(show(input, page));
        QString html = page.html();
        if (edit == QLatin1String("insert"))
            html.replace(QStringLiteral("</td></tr>"), QStringLiteral("</td><td>x</td></tr>"));
        else if (edit == QLatin1String("delete"))
            html.replace(QRegularExpression(QStringLiteral("<td[^>]*>a+</td></tr>")), QStringLiteral("</tr>"));
        // As the browser hands the page over.
        HtmlDocument edited(html);
        // The saved topic is described from the original input, so the widths that were shown are
        // available for comparison.
        const QString saved = save(edited, describe(input));
        QCOMPARE(columnsOf(saved), expected);
        QCOMPARE(validationError(saved), QString());
    }

    // A failure while saving stops the walk and says why; nothing is handed on.
    // Not a topic shape, but the counts must not divide by zero.
    void tableParagraphInsideACell()
    {
        // A table paragraph inside a cell holds a table with no rows, so its cell count is zero.
        const QString saved = savedFromBody(QStringLiteral(
            R"(<p title="table"><table border="1"><tbody><tr><td>a<p title="table"><table border="1"></table></p></td></tr></tbody></table></p>)"));
        // Both tables save `colnumber` 0 and no col elements; the inner table stays inside the
        // cell after the text "a".
        QCOMPARE(saved, canonical(topicWith(QStringLiteral(
                            R"(<table border="all" colnumber="0"><row><cell>a<table border="all" colnumber="0"/></cell></row></table>)"))));
    }

    // Each save takes the index entries the topic has now, whichever were
    // converted before; entries that are not well-formed stop it every time.
    void indexEntriesAreTheTopicsOwn()
    {
        ScopedScriptedDialogs script;
        HtmlDocument page(QStringLiteral("<html><head></head><body><h1>T</h1><p>a</p></body></html>"));
        // The empty entry saves no index. The entry containing a bare "&" is not well-formed, and
        // the last entry repeats the first to show that an earlier conversion does not carry over.
        const QStringList entries{QStringLiteral(R"(<index transid="i1"><primary>A</primary></index>)"),
                                  QStringLiteral(R"(<index transid="i2"><primary>B</primary><secondary>C</secondary></index>)"),
                                  QString(),
                                  QStringLiteral("<index><primary>A & B</primary></index>"),
                                  QStringLiteral(R"(<index transid="i1"><primary>A</primary></index>)")};
        for (const QString &index : entries) {
            cTopic topic = describe(topicWith({}));
            topic.setIndex(index);
            const QString saved = save(page, topic);
            // The malformed entry makes `save` return an empty string, and the loop moves on to
            // the next topic.
            if (index.contains(QLatin1Char('&'))) {
                QCOMPARE(saved, QString());
                continue;
            }
            // A saved index entry is placed before the first block of the language block.
            QCOMPARE(saved, canonical(topicWith(index + QStringLiteral("<p>a</p>"))));
        }
        // Only the malformed entry raised a message; every other save ran without one.
        QCOMPARE(script.messages().size(), 1);
    }

    void walkerFailureStopsSave()
    {
        ScopedScriptedDialogs script;
        HtmlDocument page(QStringLiteral("<html><head></head><body><h1>T</h1><p>a</p></body></html>"));
        cTopic topic;
        // A bare `cTopic` with a malformed index is enough to stop the save before any output is
        // given.
        topic.setIndex(QStringLiteral("<index><primary>A & B</primary></index>"));
        QCOMPARE(save(page, topic), QString());
        QCOMPARE(script.shown().size(), 1);
        // The failure is shown once, in critical style, and its text mentions the index entries.
        QCOMPARE(script.shown().first().style, int(Dialogs::Critical));
        QVERIFY(script.messages().first().contains(QStringLiteral("index entries")));
    }

    void unboundWalkerDoesNothing()
    {
        cXMLDoc xmlDoc;
        cHTMLDoc htmlDoc;
        // Without `SetDoc` there is no page to walk, so `StartParsing` fails and the XML builder
        // holds only an empty topic element.
        QVERIFY(!htmlDoc.StartParsing(xmlDoc));
        QCOMPARE(xmlDoc.xmlOutput(), QStringLiteral("<topic></topic>"));
    }

    // The builders keep no stack: a closing code moves up even unmatched.
    void xmlBuilderEdgeCases()
    {
        cTopic topic;
        topic.setID(QStringLiteral("topic2"));
        cXMLDoc xmlDoc;
        // The topic info gives the id and, with `CurrentLanguage`, the "en" language block.
        xmlDoc.setTopicInfo(&topic);
        xmlDoc.SendElem(ElementCode::Topic);
        // Codes 0 and 43 and the unmapped `ImageCaptionShowing` open no element.
        xmlDoc.SendElem(0);
        xmlDoc.SendElem(43);
        xmlDoc.SendElem(ElementCode::ImageCaptionShowing);
        // There is no open paragraph to close, yet the closing code still moves up from the
        // language block to the topic, so the paragraph below becomes a sibling of the language
        // block.
        xmlDoc.SendElem(ElementCode::ParagraphEnd);
        xmlDoc.SendElem(ElementCode::Paragraph);
        xmlDoc.SendAttrib(2, QStringLiteral("a"));
        // Codes 2 and 99 both give the attribute name "unknown_attrib", so the later value "b" is
        // the one left.
        xmlDoc.SendAttrib(99, QStringLiteral("b"));
        // Text is escaped on output, as the "&lt;" in the expected XML shows.
        xmlDoc.SendText(QStringLiteral("x<y"));
        QCOMPARE(xmlDoc.xmlOutput(), QStringLiteral(R"(<topic id="topic2"><onelang lang="en"></onelang><p unknown_attrib="b">x&lt;y</p></topic>)"));
    }

    void htmlBuilderEdgeCases()
    {
        HtmlDocument page;
        cHTMLDoc htmlDoc;
        htmlDoc.SetDoc(&page);
        htmlDoc.SendElem(ElementCode::Paragraph);
        // All three attributes land on the open paragraph, and `Width` is written as `colwidths`.
        htmlDoc.SendAttrib(AttributeCode::ColNumber, QStringLiteral("3"));
        htmlDoc.SendAttrib(AttributeCode::Width, QStringLiteral("1*"));
        htmlDoc.SendAttrib(AttributeCode::Lang, QStringLiteral("en"));
        // Neither `TableColumn` nor `Topic` adds a node to the body.
        htmlDoc.SendElem(ElementCode::TableColumn);
        htmlDoc.SendElem(ElementCode::Topic);
        // The first closing code leaves the paragraph for the body; the second moves above the
        // body to the document element.
        htmlDoc.SendElem(ElementCode::ParagraphEnd);
        htmlDoc.SendElem(ElementCode::ParagraphEnd);
        htmlDoc.SendText(QStringLiteral("above the body"));
        // The text lands where the builder now stands, as the last child of the document element,
        // outside the body.
        QCOMPARE(page.documentElement()->lastChild()->nodeValue(), QStringLiteral("above the body"));
        QCOMPARE(bodyHtml(page), QStringLiteral(R"(<p colnumber="3" colwidths="1*" lang="en"></p>)"));
    }
};

QTEST_MAIN(tst_converter)
#include "tst_converter.moc"
