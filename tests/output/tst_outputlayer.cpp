/*
 * Tests OutputLayer, which turns OutputSettings into one-line XSL stylesheet text for the HTML
 * Help, PDF, HTML and framed HTML kinds. Each test starts from OutputTestSupport::defaultSettings
 * and applies a Change, a std::function that edits the settings. It then builds a fresh
 * OutputLayer through the layer helper and checks the text in one of three ways: whole against
 * golden fixtures, by an expected fragment, or by equality with the output for untouched defaults.
 * Overflowing numeric fields must throw VellumorError with an exact message. The static helpers
 * GetFontSize, GetCSSFontFamily and GetFOFontFamily are also checked directly.
 */
#include "common/TestSupport.h"
#include "output/OutputColor.h"
#include "output/OutputKind.h"
#include "output/OutputLayer.h"
#include "platform/error/VellumorError.h"
#include "support/OutputTestSupport.h"

#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;
using OutputControls::Control;
using Change = std::function<void(OutputSettings &)>;
// Registers Change with Qt's metatype system; QTest::addColumn<Change> and QFETCH(Change, ...)
// need the type registered to store and fetch it as row data.
Q_DECLARE_METATYPE(Change)

namespace {

// Program folder handed to every OutputLayer built by layer(); importUrlIsEncoded builds its own
// layer with a different folder.
const QString ProgramFolder = u"/opt/vellumor"_s;

// Builds a new OutputLayer on each call and returns the stylesheet for kind. Any kind other than
// HTMLHelp, PDF or HTML falls to the framed HTML stylesheet. fontMetrics goes straight to the
// constructor; the PDF rows show it choosing between named families with fallbacks and generic
// families.
QString layer(const OutputSettings &settings, int kind, bool fontMetrics = false)
{
    const OutputLayer builder(settings, ProgramFolder, fontMetrics);
    switch (kind) {
    case OutputKind::HTMLHelp: return builder.GetHHStylesheet();
    case OutputKind::PDF: return builder.GetPDFStylesheet();
    case OutputKind::HTML: return builder.GetHTMLStylesheet();
    default: return builder.GetHTMLFramesStylesheet();
    }
}

Change setCheck(Control control, int index, int value)
{
    // Captures control, index and value by copy, so the lambda stays valid after the data function
    // returns and QFETCH hands it to the test.
    return [=](OutputSettings &settings) { settings.setCheck(control, index, value); };
}

Change setText(Control control, int index, const QString &text)
{
    // text is copied into the lambda; the "empty" rows pass QString() here.
    return [=](OutputSettings &settings) { settings.setText(control, index, text); };
}

Change setCombo(Control control, int index, const QString &text)
{
    // Unlike the other setters, setComboText reports success. QVERIFY inside the lambda records a
    // failure and returns from the lambda, so a rejected combo text fails the row.
    return [=](OutputSettings &settings) { QVERIFY(settings.setComboText(control, index, text)); };
}

Change setColour(Control control, int index, const QString &hex)
{
    // hex goes through OutputColor::HexToColor when the change is applied, so rows write colours
    // in the same six-digit form the CSS output shows.
    return [=](OutputSettings &settings) { settings.setColour(control, index, OutputColor::HexToColor(hex)); };
}

// Applies first, then second, to the same settings, so second wins on any control both touch. "ToC
// figures only" relies on this to clear all four boxes and then tick one.
Change both(const Change &first, const Change &second)
{
    return [=](OutputSettings &settings) {
        first(settings);
        second(settings);
    };
}

// Sets one value on the four boxes that feed generate.toc for a single kind index; value 2 is used
// too, and "ToC greyed" expects it to count as ticked.
Change allBoxes(int kind, int value)
{
    return [=](OutputSettings &settings) {
        for (Control control : {Control::chkToC, Control::chkListFigures, Control::chkListTables, Control::chkToCChapter})
            settings.setCheck(control, kind, value);
    };
}

} // namespace

// Each _data slot adds rows, and the slot of the same name runs once per row, reading the columns
// with QFETCH.
class tst_OutputLayer : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data();
    void defaults();
    void changes_data();
    void changes();
    void fontSize_data();
    void fontSize();
    void fontFamilies_data();
    void fontFamilies();
    void overflowRaises_data();
    void overflowRaises();
    void chapterSizeReadOnlyWithSameSize();
    void otherTabsIgnored_data();
    void otherTabsIgnored();
    void importUrlIsEncoded();
    void systemColourInLayer();
};

void tst_OutputLayer::defaults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("golden");
    // One golden fixture per kind, located through TestSupport::fixture.
    QTest::newRow("HTML Help") << int(OutputKind::HTMLHelp) << u"output/htmlhelp-defaults.xsl"_s;
    QTest::newRow("PDF") << int(OutputKind::PDF) << u"output/pdf-defaults.xsl"_s;
    QTest::newRow("HTML") << int(OutputKind::HTML) << u"output/html-defaults.xsl"_s;
    QTest::newRow("framed HTML") << int(OutputKind::HTMLFrames) << u"output/htmlframes-defaults.xsl"_s;
}

void tst_OutputLayer::defaults()
{
    QFETCH(int, kind);
    QFETCH(QString, golden);
    const OutputSettings settings = OutputTestSupport::defaultSettings();
    const QString text = layer(settings, kind);
    // The fixture bytes are decoded as UTF-8 and must match the whole stylesheet, not just a
    // fragment.
    QCOMPARE(text, QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(golden))));
    // The stylesheet must be a single line, with neither line feed nor carriage return anywhere.
    QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));
    // A second, independent build from the same settings must give identical text, so the output
    // depends only on its inputs.
    QCOMPARE(layer(settings, kind), text);
}

void tst_OutputLayer::changes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("fontMetrics");
    QTest::addColumn<QString>("piece");

    // The kind constants double as the settings index for per-kind controls, so each row edits and
    // reads the same tab.
    const int hh = OutputKind::HTMLHelp, pdf = OutputKind::PDF, html = OutputKind::HTML, frames = OutputKind::HTMLFrames;
    // Values are streamed in the addColumn order kind, change, fontMetrics, piece; metrics
    // defaults to false, so only rows that need font metrics pass true.
    const auto add = [](const char *name, int kind, const Change &change, const QString &piece, bool metrics = false) {
        QTest::newRow(name) << kind << change << metrics << piece;
    };
    // Start of the body style attribute in the HTML Help stylesheet; %1 is the expected point
    // size, and the default body family follows it.
    const QString bodySize = u"<xsl:attribute name=\"style\">font: %1pt \"Times"_s;

    // Size texts read as the leading number, halves to even, below 2 gives 10.
    add("size 1", hh, setCombo(Control::cmbBodySize, hh, u"1"_s), bodySize.arg(10));
    // "abc" has no leading number and, like "1" and an empty text, falls back to 10.
    add("size abc", hh, setCombo(Control::cmbBodySize, hh, u"abc"_s), bodySize.arg(10));
    add("size 2", hh, setCombo(Control::cmbBodySize, hh, u"2"_s), bodySize.arg(2));
    // Halves go to even: 12.5 gives 12 and 13.5 gives 14, while 12.7 rounds up to 13.
    add("size 12.5", hh, setCombo(Control::cmbBodySize, hh, u"12.5"_s), bodySize.arg(12));
    add("size 13.5", hh, setCombo(Control::cmbBodySize, hh, u"13.5"_s), bodySize.arg(14));
    // The space between digits is skipped, so "1 4" reads as 14.
    add("size 1 4", hh, setCombo(Control::cmbBodySize, hh, u"1 4"_s), bodySize.arg(14));
    add("size 12.7", hh, setCombo(Control::cmbBodySize, hh, u"12.7"_s), bodySize.arg(13));
    add("size empty", hh, setCombo(Control::cmbBodySize, hh, QString()), bodySize.arg(10));
    // For PDF the size lands in root.properties, after the serif family, instead of in a style
    // attribute.
    add("size PDF", pdf, setCombo(Control::cmbBodySize, pdf, u"13"_s),
        u"<xsl:attribute-set name=\"root.properties\"><xsl:attribute name=\"font-family\">serif</xsl:attribute>"
        "<xsl:attribute name=\"font-size\">13pt</xsl:attribute>"_s);

    // Depths: 1 or more as itself, anything else 0.
    const QString chunkDepth = u"<xsl:param name=\"chunk.section.depth\" select=\"%1\"/>"_s;
    const QString tocDepth = u"<xsl:param name=\"toc.section.depth\" select=\"%1\"/>"_s;
    // For HTML Help the ToC depth text drives chunk.section.depth rather than toc.section.depth.
    add("HH depth 0", hh, setText(Control::txtToCDepth, hh, u"0"_s), chunkDepth.arg(0));
    add("HH depth -3", hh, setText(Control::txtToCDepth, hh, u"-3"_s), chunkDepth.arg(0));
    add("HH depth x", hh, setText(Control::txtToCDepth, hh, u"x"_s), chunkDepth.arg(0));
    add("HH depth 2.5", hh, setText(Control::txtToCDepth, hh, u"2.5"_s), chunkDepth.arg(2));
    add("HH depth 3", hh, setText(Control::txtToCDepth, hh, u"3"_s), chunkDepth.arg(3));
    add("HH depth empty", hh, setText(Control::txtToCDepth, hh, QString()), chunkDepth.arg(0));
    // For HTML and PDF the same text drives toc.section.depth.
    add("HTML depth 3", html, setText(Control::txtToCDepth, html, u"3"_s), tocDepth.arg(3));
    add("HTML depth abc", html, setText(Control::txtToCDepth, html, u"abc"_s), tocDepth.arg(0));
    add("HTML depth -2", html, setText(Control::txtToCDepth, html, u"-2"_s), tocDepth.arg(0));
    add("PDF depth -1", pdf, setText(Control::txtToCDepth, pdf, u"-1"_s), tocDepth.arg(0));
    // On the framed tab toc.section.depth is fixed at 20 and directly followed by
    // chunk.first.sections; the next row shows the text going to chunk.section.depth.
    add("frames depth 3", frames, setText(Control::txtToCDepth, frames, u"3"_s),
        tocDepth.arg(20) + u"<xsl:param name=\"chunk.first.sections\""_s);
    add("frames depth 3 chunks", frames, setText(Control::txtToCDepth, frames, u"3"_s), chunkDepth.arg(3));

    // Column counts: 1 or more as itself, anything else 1.
    const QString columns = u"<xsl:param name=\"column.count.body\" select=\"%1\"/>"_s;
    // Column count is a single control rather than one per kind, hence OutputSettings::Single as
    // the index; it shows up in the PDF stylesheet.
    add("columns 2", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"2"_s), columns.arg(2));
    add("columns empty", pdf, setText(Control::txtColNumber, OutputSettings::Single, QString()), columns.arg(1));
    add("columns 0", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"0"_s), columns.arg(1));
    add("columns x", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"x"_s), columns.arg(1));
    add("columns -3", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"-3"_s), columns.arg(1));
    // 2.5 gives 2 and 3.5 gives 4: halves round to the even number, as with sizes.
    add("columns 2.5", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"2.5"_s), columns.arg(2));
    add("columns 3.5", pdf, setText(Control::txtColNumber, OutputSettings::Single, u"3.5"_s), columns.arg(4));

    // The four ToC boxes.
    const QString toc = u"<xsl:param name=\"generate.toc\">%1</xsl:param>"_s;
    // Each cleared box becomes nop for its level, and figure and table join the book entry only
    // when their boxes are ticked.
    add("ToC none", html, allBoxes(html, 0), toc.arg(u"book nop chapter nop section nop"_s));
    add("ToC all", hh, allBoxes(hh, 1), toc.arg(u"book toc,figure,table chapter toc section toc"_s));
    // Check value 2 is treated as ticked and gives the same text as value 1.
    add("ToC greyed", pdf, allBoxes(pdf, 2), toc.arg(u"book toc,figure,table chapter toc section toc"_s));
    // With only the figures box ticked, the book entry reads "nop,figure".
    add("ToC figures only", frames, both(allBoxes(frames, 0), setCheck(Control::chkListFigures, frames, 1)),
        toc.arg(u"book nop,figure chapter nop section nop"_s));

    // Switches.
    add("advanced search off", hh, setCheck(Control::chkHHAdvSearch, OutputSettings::Single, 0),
        u"<xsl:param name=\"htmlhelp.show.advanced.search\" select=\"0\"/>"
        "<xsl:param name=\"htmlhelp.hhc.show.root\" select=\"1\"/>"_s);
    // The advanced-search row above also pins the order: its param is directly followed by
    // htmlhelp.hhc.show.root, at 1 by default, which this row turns to 0.
    add("root off", hh, setCheck(Control::chkHHToCRoot, OutputSettings::Single, 0),
        u"<xsl:param name=\"htmlhelp.hhc.show.root\" select=\"0\"/>"_s);
    // The bookmarks box drives fop1.extensions in the PDF stylesheet.
    add("bookmarks off", pdf, setCheck(Control::chkBookmarks, OutputSettings::Single, 0),
        u"<xsl:param name=\"fop1.extensions\" select=\"0\"/>"_s);
    // The one rule box turns off the header and footer rules together, header first.
    add("rule off", pdf, setCheck(Control::chkRule, OutputSettings::Single, 0),
        u"<xsl:param name=\"header.rule\" select=\"0\"/><xsl:param name=\"footer.rule\" select=\"0\"/>"_s);
    // For HTML, section.label.includes.component.label at 1 is expected directly before the two
    // autolabel params; the PDF row checks only the autolabel pair.
    add("numbering off", html, setCheck(Control::chkAutoNumber, html, 0),
        u"<xsl:param name=\"section.label.includes.component.label\" select=\"1\"/>"
        "<xsl:param name=\"chapter.autolabel\" select=\"0\"/><xsl:param name=\"section.autolabel\" select=\"0\"/>"_s);
    add("PDF numbering off", pdf, setCheck(Control::chkAutoNumber, pdf, 0),
        u"<xsl:param name=\"chapter.autolabel\" select=\"0\"/><xsl:param name=\"section.autolabel\" select=\"0\"/>"_s);
    // The paper type is quoted inside select as an XPath string literal.
    add("paper", pdf, setCombo(Control::cmbPaperType, OutputSettings::Single, u"USletter"_s),
        u"<xsl:param name=\"paper.type\" select=\"'USletter'\"/>"_s);
    // Combo position -1 selects nothing; the param is still written, holding an empty string
    // literal.
    add("no paper", pdf, [](OutputSettings &s) { s.setComboPosition(Control::cmbPaperType, OutputSettings::Single, -1); },
        u"<xsl:param name=\"paper.type\" select=\"''\"/>"_s);

    // Caption placement.
    add("captions before", html, [](OutputSettings &s) { s.setOption(Control::optDescrpBefore, OutputKind::HTML, true); },
        u"<xsl:param name=\"formal.title.placement\">figure before table before</xsl:param>"_s);
    // PDF also writes the formal.title.properties attribute set directly after the placement
    // param.
    add("PDF captions before", pdf, [](OutputSettings &s) { s.setOption(Control::optDescrpBefore, OutputKind::PDF, true); },
        u"<xsl:param name=\"formal.title.placement\">figure before table before</xsl:param>"
        "<xsl:attribute-set name=\"formal.title.properties\""_s);

    // Chapter titles take their size only with "Same Size".
    add("same size", html, setCheck(Control::chkSameSize, html, 1),
        u"h2.title{font: bold 18pt \"Times New Roman\",Times,Bookman,serif; color: 000000; background-color: FFFFFF}"_s);
    // With Same Size on, the PDF section.title.properties set is expected to carry sans-serif at
    // 16pt from the default settings.
    add("same size PDF", pdf, setCheck(Control::chkSameSize, pdf, 1),
        u"<xsl:attribute-set name=\"section.title.properties\"><xsl:attribute name=\"font-family\">sans-serif"
        "</xsl:attribute><xsl:attribute name=\"font-size\">16pt</xsl:attribute>"_s);
    // On the framed tab the same switch styles h5.title instead of h2.title.
    add("same size frames", frames, setCheck(Control::chkSameSize, frames, 1),
        u"h5.title{font: bold 18pt \"Times New Roman\""_s);

    // Style declarations.
    add("body styled", html,
        [](OutputSettings &s) {
            // With every style box on, the font shorthand puts bold before italic, and
            // text-decoration appears only because of the underline box.
            s.setCheck(Control::chkBodyBold, OutputKind::HTML, 1);
            s.setCheck(Control::chkBodyItalic, OutputKind::HTML, 1);
            s.setCheck(Control::chkBodyUline, OutputKind::HTML, 1);
            // Comic Sans comes out quoted with the cursive generic, as fontFamilies also checks.
            s.setComboText(Control::cmbBodyFont, OutputKind::HTML, u"Comic Sans"_s);
            s.setColour(Control::picBodyColor, OutputKind::HTML, OutputColor::HexToColor(u"123456"_s));
        },
        u"<xsl:attribute name=\"style\">font: bold italic 12pt \"Comic Sans\",cursive; text-decoration: underline; "
        "color: 123456; background-color: FFFFFF</xsl:attribute>"_s);
    // An underlined header adds text-decoration, and the rule keeps a trailing "; " before its
    // closing brace.
    add("header underlined", hh, setCheck(Control::chkHeaderUline, hh, 1),
        u"thead tr th{font: bold 12pt \"Times New Roman\",Times,Bookman,serif; text-decoration: underline; color: 000000; }"_s);
    // The header background goes into a separate thead rule, not into the thead tr th rule.
    add("header background", hh, setColour(Control::picHeaderBGColor, hh, u"FF8000"_s),
        u"thead{background-color: FF8000}"_s);
    // The note title rule takes the note background colour.
    add("note background", html, setColour(Control::picNoteBGColor, html, u"EEEEEE"_s),
        u"div.note h3.title{font: bold 14pt \"Times New Roman\",Times,Bookman,serif; color: 000000; background-color: EEEEEE}"_s);
    // Courier maps to "Courier New",Courier,monospace in the CSS family list.
    add("courier description", frames, setCombo(Control::cmbDescrpFont, frames, u"Courier"_s),
        u"p.title i{font: italic 12pt \"Courier New\",Courier,monospace; "_s);

    // PDF attribute sets.
    add("PDF body styled", pdf,
        [](OutputSettings &s) {
            // Bold is set with check value 2 and still gives bold. The colour 255 is passed raw,
            // without HexToColor, and the expected text shows #FF0000. PDF colours carry a leading
            // #, unlike the bare hex in the CSS rules.
            s.setCheck(Control::chkBodyItalic, OutputKind::PDF, 1);
            s.setCheck(Control::chkBodyBold, OutputKind::PDF, 2);
            s.setCheck(Control::chkBodyUline, OutputKind::PDF, 1);
            s.setColour(Control::picBodyColor, OutputKind::PDF, 255);
        },
        u"<xsl:attribute-set name=\"root.properties\"><xsl:attribute name=\"font-family\">serif</xsl:attribute>"
        "<xsl:attribute name=\"font-size\">10pt</xsl:attribute><xsl:attribute name=\"font-style\">italic</xsl:attribute>"
        "<xsl:attribute name=\"font-weight\">bold</xsl:attribute><xsl:attribute name=\"text-decoration\">underline"
        "</xsl:attribute><xsl:attribute name=\"color\">#FF0000</xsl:attribute></xsl:attribute-set>"_s);
    // With fonts, each family is followed by the fallback families.
    add("PDF Times with fonts", pdf, [](OutputSettings &) {},
        u"<xsl:attribute-set name=\"root.properties\"><xsl:attribute name=\"font-family\">"
        "Times,DejaVu Sans,DejaVu Sans Upright,IPAGothic</xsl:attribute><xsl:attribute name=\"font-size\">10pt</xsl:attribute><xsl:attribute name=\"font-weight\">normal</xsl:attribute>"
        "<xsl:attribute name=\"color\">#000000</xsl:attribute></xsl:attribute-set>"_s, true);
    // With font metrics and default settings, admonition titles name Arial as their family.
    add("PDF Arial with fonts", pdf, [](OutputSettings &) {},
        u"<xsl:attribute-set name=\"admonition.title.properties\"><xsl:attribute name=\"font-family\">Arial"_s, true);
    // The families outside the attribute sets follow the body and title fonts too.
    add("PDF families with fonts", pdf, setCombo(Control::cmbBodyFont, pdf, u"Arial"_s),
        u"<xsl:param name=\"body.font.family\" select=\"'Arial,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"
        "<xsl:param name=\"title.font.family\" select=\"'Arial,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"
        "<xsl:param name=\"sans.font.family\" select=\"'Arial,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"
        "<xsl:param name=\"monospace.font.family\" select=\"'Courier,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"
        "<xsl:param name=\"dingbat.font.family\" select=\"'Arial,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"_s, true);
    // The chapter title font drives title.font.family, again followed by the fallback families.
    add("PDF title family", pdf, setCombo(Control::cmbChapterTitleFont, pdf, u"Courier"_s),
        u"<xsl:param name=\"title.font.family\" select=\"'Courier,DejaVu Sans,DejaVu Sans Upright,IPAGothic'\"/>"_s, true);
    // Without font metrics, the same body font gives only the generic family.
    add("PDF families without fonts", pdf, setCombo(Control::cmbBodyFont, pdf, u"Arial"_s),
        u"<xsl:param name=\"body.font.family\" select=\"'sans-serif'\"/>"_s);
    // The header font appears by name with metrics and, in the next row, as monospace without.
    add("PDF Courier with fonts", pdf, setCombo(Control::cmbHeaderFont, pdf, u"Courier"_s),
        u"<xsl:attribute-set name=\"table.header.properties\"><xsl:attribute name=\"font-family\">Courier"_s, true);
    add("PDF Courier without fonts", pdf, setCombo(Control::cmbHeaderFont, pdf, u"Courier"_s),
        u"<xsl:attribute-set name=\"table.header.properties\"><xsl:attribute name=\"font-family\">monospace"_s);
    // The note background closes the attribute set before it, which is directly followed by
    // admonition.properties.
    add("PDF note background", pdf, setColour(Control::picNoteBGColor, pdf, u"ABCDEF"_s),
        u"<xsl:attribute name=\"background-color\">#ABCDEF</xsl:attribute></xsl:attribute-set>"
        "<xsl:attribute-set name=\"admonition.properties\">"_s);

    // The left pane of the framed pages.
    add("left pane", frames,
        [](OutputSettings &s) {
            // The left pane colours are single controls, one setting for the framed tab.
            s.setColour(Control::picToCColor, OutputSettings::Single, OutputColor::HexToColor(u"112233"_s));
            s.setColour(Control::picToCBGColor, OutputSettings::Single, OutputColor::HexToColor(u"445566"_s));
        },
        u"a{font: bold 10pt Arial,Helvetica,Lucida,sans-serif; text-decoration: none; color: 112233; "
        "background-color: 445566}a:visited{font: bold 10pt Arial,Helvetica,Lucida,sans-serif; text-decoration: none; "
        "color: 112233; background-color: 445566}a.symbol{cursor:hand}div{margin-left: 10pt}"
        "body{background-color: 445566}</style></xsl:template><xsl:param name=\"toc.inactive.color\" select=\"'112233'\"/>"
        "<xsl:param name=\"toc.inactive.bgcolor\" select=\"'445566'\"/><xsl:param name=\"toc.active.color\" "
        "select=\"'445566'\"/><xsl:param name=\"toc.active.bgcolor\" select=\"'112233'\"/></xsl:stylesheet>"_s);
    // With underline on, the visited-link rule shows it too; 000080 is the default left pane text
    // colour.
    add("left pane underlined", frames, setCheck(Control::chkToCUline, OutputSettings::Single, 1),
        u"a:visited{font: bold 10pt Arial,Helvetica,Lucida,sans-serif; text-decoration: underline; color: 000080; "_s);
    // Size text "1" falls below 2 and still gives 10pt; with bold off, the font shorthand starts
    // directly with the size.
    add("left pane size always", frames,
        both(setCombo(Control::cmbToCSize, OutputSettings::Single, u"1"_s),
             setCheck(Control::chkToCBold, OutputSettings::Single, 0)),
        u"a{font: 10pt Arial"_s);
    // Italic follows bold in the shorthand, and Times New Roman gets the same CSS family list as
    // the body.
    add("left pane italic Times", frames,
        both(setCheck(Control::chkTocItalic, OutputSettings::Single, 1),
             setCombo(Control::cmbToCFont, OutputSettings::Single, u"Times New Roman"_s)),
        u"a{font: bold italic 10pt \"Times New Roman\",Times,Bookman,serif; text-decoration: none; "_s);
}

void tst_OutputLayer::changes()
{
    QFETCH(int, kind);
    QFETCH(Change, change);
    QFETCH(bool, fontMetrics);
    QFETCH(QString, piece);
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // Each row edits its own copy of the defaults, so changes never leak between rows.
    change(settings);
    const QString text = layer(settings, kind, fontMetrics);
    // QVERIFY2 prints the whole stylesheet on failure, so the missing fragment can be found.
    QVERIFY2(text.contains(piece), qPrintable(text));
    QVERIFY(!text.contains(u'\n') && !text.contains(u'\r'));
    // Repeating the build must give the same text after the change as well.
    QCOMPARE(layer(settings, kind, fontMetrics), text);
}

void tst_OutputLayer::fontSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("size");
    QTest::newRow("1") << u"1"_s << u"10"_s;
    QTest::newRow("abc") << u"abc"_s << u"10"_s;
    QTest::newRow("2") << u"2"_s << u"2"_s;
    QTest::newRow("12.5") << u"12.5"_s << u"12"_s;
    QTest::newRow("13.5") << u"13.5"_s << u"14"_s;
    QTest::newRow("1 4") << u"1 4"_s << u"14"_s;
    QTest::newRow("12.7") << u"12.7"_s << u"13"_s;
    QTest::newRow("1.5") << u"1.5"_s << u"2"_s;
    // Tab and line feed are skipped between digits and "pt" ends the number, giving 16.
    QTest::newRow("tab and line feed") << u"\t1\n6pt"_s << u"16"_s;
    // Exponent forms are read: 1.2e1 gives 12, and ".5e2" below gives 50.
    QTest::newRow("exponent") << u"1.2e1"_s << u"12"_s;
    QTest::newRow("trailing text") << u"11px"_s << u"11"_s;
    // Negative values fall below 2 and give 10.
    QTest::newRow("negative") << u"-20"_s << u"10"_s;
    QTest::newRow("plus") << u"+18"_s << u"18"_s;
    QTest::newRow("leading point") << u".5e2"_s << u"50"_s;
    // 32767 is the largest value kept; 32767.5 rounds past it and overflows, as overflowRaises
    // checks.
    QTest::newRow("largest") << u"32767"_s << u"32767"_s;
    // -32768.5 rounds half to even to -32768, which is still in range, and then falls below 2, so
    // it gives 10 instead of an overflow.
    QTest::newRow("lowest") << u"-32768.5"_s << u"10"_s;
    // Unlike tab and line feed, a carriage return ends the number, leaving 1, which becomes 10.
    QTest::newRow("carriage return stops") << u"1\r4"_s << u"10"_s;
}

void tst_OutputLayer::fontSize()
{
    QFETCH(QString, text);
    QFETCH(QString, size);
    // GetFontSize is static and returns the size as text.
    QCOMPARE(OutputLayer::GetFontSize(text), size);
}

void tst_OutputLayer::fontFamilies_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("foWithMetrics");
    QTest::addColumn<QString>("foWithout");
    QTest::newRow("Times") << u"Times New Roman"_s << u"\"Times New Roman\",Times,Bookman,serif"_s << u"Times"_s << u"serif"_s;
    QTest::newRow("Arial") << u"Arial"_s << u"Arial,Helvetica,Lucida,sans-serif"_s << u"Arial"_s << u"sans-serif"_s;
    QTest::newRow("Courier") << u"Courier"_s << u"\"Courier New\",Courier,monospace"_s << u"Courier"_s << u"monospace"_s;
    // Comic Sans has its own CSS list but falls back to Times or serif for FO.
    QTest::newRow("Comic") << u"Comic Sans"_s << u"\"Comic Sans\",cursive"_s << u"Times"_s << u"serif"_s;
    // Matching is case-sensitive: "arial" is not taken as Arial and falls back like an empty name.
    QTest::newRow("other case") << u"arial"_s << u"\"Times New Roman\",Times,Bookman,serif"_s << u"Times"_s << u"serif"_s;
    QTest::newRow("empty") << QString() << u"\"Times New Roman\",Times,Bookman,serif"_s << u"Times"_s << u"serif"_s;
}

void tst_OutputLayer::fontFamilies()
{
    QFETCH(QString, font);
    QFETCH(QString, css);
    QFETCH(QString, foWithMetrics);
    QFETCH(QString, foWithout);
    QCOMPARE(OutputLayer::GetCSSFontFamily(font), css);
    // The second argument picks the named FO family (true) or the generic one (false).
    QCOMPARE(OutputLayer::GetFOFontFamily(font, true), foWithMetrics);
    QCOMPARE(OutputLayer::GetFOFontFamily(font, false), foWithout);
}

// The error names the field, its tab and what it holds.
void tst_OutputLayer::overflowRaises_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    // Suffix shared by every overflow message; it states the accepted range.
    const QString range = u" is out of range (-32768 to 32767)!"_s;
    // The raw index passed to the setter is the tab named in the message: 0 here for HTML Help, 2
    // for HTML, 1 for PDF and 3 for HTML (frames).
    QTest::newRow("size") << int(OutputKind::HTMLHelp) << setCombo(Control::cmbBodySize, 0, u"40000"_s)
                          << u"Size of \"Body\" on the \"HTML Help\" tab: \"40000\""_s + range;
    // 32767.5 rounds to 32768 and overflows; the message quotes the text as typed, not the rounded
    // number.
    QTest::newRow("size rounds over") << int(OutputKind::HTML) << setCombo(Control::cmbAuthorSize, 2, u"32767.5"_s)
                                      << u"Size of \"Author\" on the \"HTML\" tab: \"32767.5\""_s + range;
    // An exponent far beyond the range raises the same overflow and still quotes the original
    // text.
    QTest::newRow("huge exponent") << int(OutputKind::PDF) << setCombo(Control::cmbHeaderSize, 1, u"1e999"_s)
                                   << u"Size of \"Table Header\" on the \"PDF\" tab: \"1e999\""_s + range;
    // On the framed tab the depth field is named "Chapter Split Level"; fields that are not sizes
    // carry no "Size of" prefix.
    QTest::newRow("depth") << int(OutputKind::HTMLFrames) << setText(Control::txtToCDepth, 3, u"-40000"_s)
                           << u"\"Chapter Split Level\" on the \"HTML (frames)\" tab: \"-40000\""_s + range;
    // 32768 is one past the top of the range.
    QTest::newRow("PDF depth") << int(OutputKind::PDF) << setText(Control::txtToCDepth, 1, u"32768"_s)
                               << u"\"ToC Depth\" on the \"PDF\" tab: \"32768\""_s + range;
    QTest::newRow("columns") << int(OutputKind::PDF) << setText(Control::txtColNumber, OutputSettings::Single, u"1e9"_s)
                             << u"\"Number of Columns\" on the \"PDF\" tab: \"1e9\""_s + range;
    // The left pane size is a single control, yet its message names the HTML (frames) tab.
    QTest::newRow("left pane size") << int(OutputKind::HTMLFrames)
                                    << setCombo(Control::cmbToCSize, OutputSettings::Single, u"99999"_s)
                                    << u"Size of \"Left Pane ToC\" on the \"HTML (frames)\" tab: \"99999\""_s + range;
    QTest::newRow("PDF note title") << int(OutputKind::PDF) << setCombo(Control::cmbNoteTitleSize, 1, u"-99999"_s)
                                    << u"Size of \"Note Title\" on the \"PDF\" tab: \"-99999\""_s + range;
}

void tst_OutputLayer::overflowRaises()
{
    QFETCH(int, kind);
    QFETCH(Change, change);
    QFETCH(QString, message);
    OutputSettings settings = OutputTestSupport::defaultSettings();
    change(settings);
    try {
        // layer must throw; QFAIL is reached only if it returns normally.
        layer(settings, kind);
        QFAIL("no overflow raised");
    } catch (const VellumorError &error) {
        // Both the error number and the full description are compared, so any change in wording
        // fails.
        QCOMPARE(error.number(), int(VellumorError::Overflow));
        QCOMPARE(error.description(), message);
    }
}

void tst_OutputLayer::chapterSizeReadOnlyWithSameSize()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // The out-of-range chapter size is stored, but with Same Size off it is not read, so the PDF
    // layer builds without throwing.
    settings.setComboText(Control::cmbChapterTitleSize, OutputKind::PDF, u"99999"_s);
    QVERIFY(!layer(settings, OutputKind::PDF).isEmpty());
    // Turning Same Size on makes the layer read the chapter size, and the stored text now
    // overflows.
    settings.setCheck(Control::chkSameSize, OutputKind::PDF, 1);
    QVERIFY_THROWS_EXCEPTION(VellumorError, layer(settings, OutputKind::PDF));
}

void tst_OutputLayer::otherTabsIgnored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Change>("change");
    // everything(tab) returns a Change that alters every control belonging to one tab.
    const auto everything = [](int tab) {
        return [tab](OutputSettings &s) {
            for (const OutputControls::Info &info : OutputControls::all()) {
                // Indexed controls are edited at the tab's own index; others use the single slot.
                const int index = info.indexed ? tab : OutputSettings::Single;
                // An indexed control is skipped when it does not exist for this tab; a single
                // control is skipped unless tabOf places it on this tab.
                if (info.indexed ? !OutputControls::has(info.id, tab) : OutputControls::tabOf(info.id) != tab)
                    continue;
                switch (info.kind) {
                // Checks flip between 0 and 1 and options are negated; text, combo position and
                // colour are set to fixed values.
                case OutputControls::Kind::Check: s.setCheck(info.id, index, 1 - s.check(info.id, index)); break;
                case OutputControls::Kind::Option: s.setOption(info.id, index, !s.option(info.id, index)); break;
                case OutputControls::Kind::Text: s.setText(info.id, index, u"7"_s); break;
                case OutputControls::Kind::Combo: s.setComboPosition(info.id, index, 2); break;
                case OutputControls::Kind::Colour: s.setColour(info.id, index, 0x123456); break;
                }
            }
        };
    };
    // One row for each ordered pair of different kinds: every tab's changes are checked against
    // every other kind's layer.
    for (int kind = 0; kind < OutputKind::Count; ++kind) {
        for (int other = 0; other < OutputKind::Count; ++other) {
            if (other != kind)
                QTest::addRow("%s changed: %s layer", qPrintable(OutputKind::propertiesKey(other)),
                              qPrintable(OutputKind::propertiesKey(kind)))
                    << kind << Change(everything(other));
        }
    }
}

// Every control of another tab, the left pane's among them, changed at once.
void tst_OutputLayer::otherTabsIgnored()
{
    QFETCH(int, kind);
    QFETCH(Change, change);
    const OutputSettings defaults = OutputTestSupport::defaultSettings();
    OutputSettings changed = defaults;
    change(changed);
    // Guards against a Change that edits nothing, which would make the final comparison pass
    // trivially.
    QVERIFY(!(changed == defaults));
    // The stylesheet for kind must come out identical whatever happens on another tab.
    QCOMPARE(layer(changed, kind), layer(defaults, kind));
}

void tst_OutputLayer::importUrlIsEncoded()
{
    const OutputSettings settings = OutputTestSupport::defaultSettings();
    // The folder holds a space, &, <, ", > and a non-ASCII letter.
    const OutputLayer builder(settings, u"/opt/My Tools/a&b<\"c\">/ü"_s, false);
    QVERIFY(builder.GetPDFStylesheet().contains(
        u"<xsl:import href=\"file:///opt/My%20Tools/a&amp;b%3C%22c%22%3E/%C3%BC/xsl/docbook/vellumor/fo.xsl\"/>"_s));
}

void tst_OutputLayer::systemColourInLayer()
{
    OutputSettings settings = OutputTestSupport::defaultSettings();
    // The expected text is built with ColorToHex on the same value, so the layer must print
    // exactly that conversion, followed directly by the closing brace.
    settings.setColour(Control::picHeaderBGColor, OutputKind::HTML, qint32(0x80000005));
    QVERIFY(layer(settings, OutputKind::HTML)
                .contains(u"thead{background-color: "_s + OutputColor::ColorToHex(qint32(0x80000005)) + u'}'));
}

// QTEST_MAIN supplies main and runs every private slot; the moc include provides the meta-object
// for the class declared in this .cpp.
QTEST_MAIN(tst_OutputLayer)
#include "tst_outputlayer.moc"
