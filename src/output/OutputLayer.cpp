/*
 * Builds the XSLT customization layer that each of the four output runs applies over the installed
 * DocBook stylesheets: an opening stylesheet element, an import of the kind's base stylesheet,
 * parameters and templates taken from the output settings, and the closing tag. The four
 * Get...Stylesheet methods assemble these from shared helpers. The HTML kinds get their styling as
 * CSS through styleDeclaration, and PDF gets it as FO attribute sets through foAttributes; both
 * read a StyleGroup's seven controls for one kind. Settings values pass through inserted before
 * they enter the XML. Numeric fields are read through fieldValue, so an overflow error names the
 * field and its tab.
 */
#include "output/OutputLayer.h"

#include "output/FontMetrics.h"
#include "output/OutputColor.h"
#include "output/OutputKind.h"
#include "platform/error/VellumorError.h"
#include "store/mCommon.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using OutputControls::Control;

// The seven controls that style one kind of text.
struct OutputLayer::StyleGroup
{
    // The frame of the properties dialog that holds the group's controls.
    const char16_t *caption;
    // Each field names one control of the settings; the aggregate initializers below fill them in
    // this order, from bold to background, then the two flags.
    Control bold, italic, uline, size, font, color, background;
    // The chapter titles take their size only while "Same Size" is set.
    bool sizeFollowsSameSize = false;
    // The left pane's links say "none" when not underlined.
    bool underlineAlwaysStated = false;
};

namespace {

using StyleGroup = OutputLayer::StyleGroup;

// The HTML layers read these groups through styleDeclaration, and the PDF layer reads some of them
// through foAttributes, each time with the kind's own controls. BookTitle and Author reach only
// the HTML styling.
const StyleGroup Body{u"Body", Control::chkBodyBold, Control::chkBodyItalic, Control::chkBodyUline, Control::cmbBodySize,
                      Control::cmbBodyFont, Control::picBodyColor, Control::picBodyBGColor};
// NoteBody and NoteTitle both take their background from picNoteBGColor, so one colour control
// serves the note's title and its body.
const StyleGroup NoteBody{u"Note Body", Control::chkNoteBodyBold, Control::chkNoteBodyItalic, Control::chkNoteBodyUline,
                          Control::cmbNoteBodySize, Control::cmbNoteBodyFont, Control::picNoteBodyColor,
                          Control::picNoteBGColor};
const StyleGroup BookTitle{u"Book Title", Control::chkBookTitleBold, Control::chkBookTitleItalic, Control::chkBookTitleUline,
                           Control::cmbBookTitleSize, Control::cmbBookTitleFont, Control::picBookTitleColor,
                           Control::picBookTitleBGColor};
const StyleGroup Author{u"Author", Control::chkAuthorBold, Control::chkAuthorItalic, Control::chkAuthorUline,
                        Control::cmbAuthorSize, Control::cmbAuthorFont, Control::picAuthorColor,
                        Control::picAuthorBGColor};
// The trailing true sets sizeFollowsSameSize, so fontSize gives this group no size unless
// chkSameSize is set for the kind. Its style serves every heading from h2 to h5 in HTML and the
// section titles in PDF.
const StyleGroup ChapterTitle{u"Chapter & Topic Title", Control::chkChapterTitleBold, Control::chkChapterTitleItalic,
                              Control::chkChapterTitleUline, Control::cmbChapterTitleSize,
                              Control::cmbChapterTitleFont, Control::picChapterTitleColor,
                              Control::picChapterTitleBGColor, true};
const StyleGroup NoteTitle{u"Note Title", Control::chkNoteTitleBold, Control::chkNoteTitleItalic, Control::chkNoteTitleUline,
                           Control::cmbNoteTitleSize, Control::cmbNoteTitleFont, Control::picNoteTitleColor,
                           Control::picNoteBGColor};
// Styles the figure and table captions: the "p.title i" rule in HTML and the
// formal.title.properties set in PDF.
const StyleGroup Description{u"Figure & Table Description", Control::chkDescrpBold, Control::chkDescrpItalic, Control::chkDescrpUline,
                             Control::cmbDescrpSize, Control::cmbDescrpFont, Control::picDescrpColor,
                             Control::picDescrpBGColor};
// In HTML the header's background is left out of the th declaration and goes on a separate thead
// rule; in PDF it is part of table.header.properties.
const StyleGroup Header{u"Table Header", Control::chkHeaderBold, Control::chkHeaderItalic, Control::chkHeaderUline,
                        Control::cmbHeaderSize, Control::cmbHeaderFont, Control::picHeaderColor,
                        Control::picHeaderBGColor};
// The left pane's table of contents on the framed HTML tab: single controls.
const StyleGroup LeftPaneToC{u"Left Pane ToC", Control::chkToCBold, Control::chkTocItalic, Control::chkToCUline, Control::cmbToCSize,
                             Control::cmbToCFont, Control::picToCColor, Control::picToCBGColor, false, true};

// Every value put into a layer passes here.
QString inserted(const QString &value)
{
    // Callers pass values here, not the markup around them, so a font name, colour or field text
    // holding &, < or quotes cannot break the stylesheet's XML.
    return mCommon::EscapeXml(value);
}

QString param(const QString &name, const QString &select)
{
    // Example: param("chapter.autolabel", "1") gives <xsl:param name="chapter.autolabel"
    // select="1"/>. The name is put in as given; only select is escaped.
    return QStringLiteral("<xsl:param name=\"") + name + QStringLiteral("\" select=\"") + inserted(select)
           + QStringLiteral("\"/>");
}

// A parameter whose value is an XPath string literal.
QString literalParam(const QString &name, const QString &value)
{
    // The quotes make XSLT read the value as a string rather than as a path; "0.3in" becomes
    // select="'0.3in'".
    return param(name, u'\'' + value + u'\'');
}

// The number at the start of text, read as the classic Val does: blanks,
// tabs and line feeds anywhere are skipped; a sign, digits, a decimal part
// and an exponent; no number gives 0.
double leadingNumber(const QString &text)
{
    QString compact = text;
    // Removing the blanks first means " 1 2.5" reads as 12.5, not as 1.
    compact.remove(QRegularExpression(QStringLiteral("[ \\t\\n]")));
    // Anchored at the start, so "12pt" gives 12, ".5" gives 0.5, "3." matches as 3, and "abc" or
    // an empty text give no match and so 0. An "e" without digits after it is not taken: "1e"
    // reads as 1.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(compact);
    if (!match.hasMatch())
        return 0;
    // A number too large for a double comes back from strtod as HUGE_VAL, which wholeNumber then
    // rejects as out of range.
    return std::strtod(match.captured().toLatin1().constData(), nullptr);
}

// The leading number rounded half to even; outside the 16-bit range it
// cannot be converted and raises an overflow error.
int wholeNumber(const QString &text)
{
    const double value = leadingNumber(text);
    // Rounds half to even: 2.6 gives 3, 2.5 gives 2 and 3.5 gives 4. For -2.5, floor gives -3 with
    // fraction 0.5, and -3 is odd, so the result is -2.
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0))
        whole += 1;
    // Checked after rounding: "32767.4" passes as 32767, "-32768.5" rounds to -32768 and passes,
    // and "40000" throws.
    if (!(whole >= -32768 && whole <= 32767))
        throw VellumorError(VellumorError::Overflow, QStringLiteral("Overflow"));
    return int(whole);
}

// A whole number of 1 or more as itself, else the fallback.
QString atLeastOne(int value, int fallback)
{
    // Example: 0 or -3 with fallback 1 give "1", and 4 gives "4".
    return QString::number(value >= 1 ? value : fallback);
}

// Reads a field's number; a value out of range names the field, its tab and
// what it holds.
template <class Read>
auto fieldValue(Read read, const QString &text, const QString &field, int tab)
{
    // read is wholeNumber or GetFontSize, and the deduced return type follows it: int for one,
    // QString for the other.
    try {
        return read(text);
    } catch (const VellumorError &error) {
        // Only an overflow is reworded; any other error reaches the caller unchanged.
        if (error.number() != VellumorError::Overflow)
            throw;
        // Example: "99999" as the PDF ToC depth gives: "ToC Depth" on the "PDF" tab: "99999" is
        // out of range (-32768 to 32767)!
        throw VellumorError(VellumorError::Overflow,
                            QStringLiteral("%1 on the \"%2\" tab: \"%3\" is out of range (-32768 to 32767)!")
                                .arg(field, OutputKind::caption(tab), text));
    }
}

QString setOrNot(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// The height of an entry of the paper list, in millimetres, as the DocBook
// FO stylesheets have it; A4's for any other text.
double paperHeight(const QString &paper)
{
    // Eleven inches at 25.4 mm each, 279.4 mm.
    if (paper == u"USletter")
        return 11 * 25.4;
    // Heights by series letter, indexed by the number after it: "A4" takes the 'A' row's entry at
    // 4, 297, and "B5" takes 250.
    static const QHash<QChar, std::array<int, 11>> series{
        {u'A', {1189, 841, 594, 420, 297, 210, 148, 105, 74, 52, 37}},
        {u'B', {1414, 1000, 707, 500, 353, 250, 176, 125, 88, 62, 44}},
        {u'C', {1297, 917, 648, 458, 324, 229, 162, 114, 81, 57, 40}},
    };
    bool number = false;
    // toInt fails on an empty rest or on other characters, so "A" and "A4x" fall back to 297, as
    // do "A11" (past the row) and "D4" (no series).
    const int size = paper.mid(1).toInt(&number);
    // Tested before at(0), which an empty text does not have.
    const auto heights = paper.isEmpty() ? series.cend() : series.constFind(paper.at(0));
    return heights != series.cend() && number && size >= 0 && size <= 10 ? heights->at(size) : 297;
}

} // namespace

// fontMetrics chooses between named faces with fallbacks and generic families in the FO output;
// see GetFOFontFamily and foFamilies.
OutputLayer::OutputLayer(const OutputSettings &settings, const QString &programFolder, bool fontMetrics)
    : m_settings(settings)
    , m_programFolder(programFolder)
    , m_fontMetrics(fontMetrics)
{
}

QString OutputLayer::GetFontSize(const QString &sizeText)
{
    // An unreadable or missing size reads as 0, and any size below 2 becomes 10 pt. "12.5" rounds
    // to 12 and "13.5" to 14; an out-of-range size throws from wholeNumber.
    const int size = wholeNumber(sizeText);
    return QString::number(size < 2 ? 10 : size);
}

// Any font other than the three named, including an empty name, gets the serif stack. Names with
// spaces are quoted inside the CSS family list.
QString OutputLayer::GetCSSFontFamily(const QString &font)
{
    if (font == u"Arial")
        return QStringLiteral("Arial,Helvetica,Lucida,sans-serif");
    if (font == u"Courier")
        return QStringLiteral("\"Courier New\",Courier,monospace");
    if (font == u"Comic Sans")
        return QStringLiteral("\"Comic Sans\",cursive");
    return QStringLiteral("\"Times New Roman\",Times,Bookman,serif");
}

// Unlike the CSS mapping, there is no Comic Sans branch, so Comic Sans and any other font become
// Times or serif in PDF.
QString OutputLayer::GetFOFontFamily(const QString &font, bool fontMetrics)
{
    if (font == u"Arial")
        return fontMetrics ? QStringLiteral("Arial") : QStringLiteral("sans-serif");
    if (font == u"Courier")
        return fontMetrics ? QStringLiteral("Courier") : QStringLiteral("monospace");
    return fontMetrics ? QStringLiteral("Times") : QStringLiteral("serif");
}

// ---- shared pieces

QString OutputLayer::head() const
{
    // Declares only the xsl namespace; tail closes the element, and each Get...Stylesheet puts its
    // pieces between the two.
    return QStringLiteral("<?xml version=\"1.0\"?>"
                          "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">");
}

// The installed stylesheet's file URL, percent-encoded.
QString OutputLayer::import(const QString &stylesheet) const
{
    // fromLocalFile makes a file URL of the installed path, and FullyEncoded percent-encodes
    // characters such as spaces (a space becomes %20). The result is then escaped like any other
    // value.
    const QUrl url = QUrl::fromLocalFile(m_programFolder + QStringLiteral("/xsl/docbook/") + stylesheet);
    return QStringLiteral("<xsl:import href=\"") + inserted(url.toString(QUrl::FullyEncoded)) + QStringLiteral("\"/>");
}

QString OutputLayer::tocParameter(int kind) const
{
    // Example: with ToC, figures and chapter ToCs set but not tables, the value is "book
    // toc,figure chapter toc section toc". Without the book ToC it starts with "book nop", yet the
    // figure and table lists are still appended.
    QString content = m_settings.isSet(Control::chkToC, kind) ? QStringLiteral("book toc") : QStringLiteral("book nop");
    if (m_settings.isSet(Control::chkListFigures, kind))
        content += QStringLiteral(",figure");
    if (m_settings.isSet(Control::chkListTables, kind))
        content += QStringLiteral(",table");
    content += m_settings.isSet(Control::chkToCChapter, kind) ? QStringLiteral(" chapter toc section toc")
                                                              : QStringLiteral(" chapter nop section nop");
    // Given as element content rather than select, so the text is taken as a string without XPath
    // quoting.
    return QStringLiteral("<xsl:param name=\"generate.toc\">") + inserted(content) + QStringLiteral("</xsl:param>");
}

QString OutputLayer::switchParameter(const QString &name, bool set) const
{
    return param(name, setOrNot(set));
}

QString OutputLayer::captionPlacement(int kind) const
{
    // Figures and tables always share the one placement.
    const QString placement = m_settings.isSet(Control::optDescrpAfter, kind) ? QStringLiteral("after")
                                                                               : QStringLiteral("before");
    return QStringLiteral("<xsl:param name=\"formal.title.placement\">figure ") + inserted(placement)
           + QStringLiteral(" table ") + inserted(placement) + QStringLiteral("</xsl:param>");
}

QString OutputLayer::numbering(int kind) const
{
    const bool numbered = m_settings.isSet(Control::chkAutoNumber, kind);
    // Section labels always include the chapter label; both autolabel switches follow the one Auto
    // Number setting.
    return param(QStringLiteral("section.label.includes.component.label"), QStringLiteral("1"))
           + switchParameter(QStringLiteral("chapter.autolabel"), numbered)
           + switchParameter(QStringLiteral("section.autolabel"), numbered);
}

QString OutputLayer::colour(Control control, int index) const
{
    // CSS takes this text as it stands, and foAttributes puts a '#' in front of it.
    return inserted(OutputColor::ColorToHex(m_settings.colour(control, index)));
}

// The depth of a ToC or of chunks: a whole number of 1 or more, else 0.
QString OutputLayer::depth(int kind) const
{
    // The error names the field by the parameter it feeds: "ToC Depth" for PDF and HTML, which set
    // toc.section.depth, and "Chapter Split Level" for HTML Help and framed HTML, which set
    // chunk.section.depth.
    const QString field = kind == OutputKind::PDF || kind == OutputKind::HTML ? QStringLiteral("\"ToC Depth\"")
                                                                              : QStringLiteral("\"Chapter Split Level\"");
    // Example: "3" gives "3", "2.5" rounds to "2", and "0", "-2" or an empty field give "0".
    return atLeastOne(fieldValue(wholeNumber, m_settings.text(Control::txtToCDepth, kind), field, kind), 0);
}

QString OutputLayer::columns() const
{
    // The column count has one control, not one per kind, so its error names the tab that tabOf
    // gives for it. A count below 1 gives a single column.
    return atLeastOne(fieldValue(wholeNumber, m_settings.text(Control::txtColNumber), QStringLiteral("\"Number of Columns\""),
                                 OutputControls::tabOf(Control::txtColNumber)),
                      1);
}

// The group's point size; the chapter titles have one only while "Same Size" is set.
std::optional<QString> OutputLayer::fontSize(const StyleGroup &group, int kind) const
{
    // With no size, the CSS font shorthand and the FO attribute set state no size for the chapter
    // titles.
    if (group.sizeFollowsSameSize && !m_settings.isSet(Control::chkSameSize, kind))
        return std::nullopt;
    // For the Single index, used by the left pane, the error names the tab that holds the control,
    // since Single is not a kind.
    const int tab = kind == OutputSettings::Single ? OutputControls::tabOf(group.size) : kind;
    // An overflow here reads, for example: Size of "Body" on the "HTML" tab: "99999" is out of
    // range (-32768 to 32767)!
    return inserted(fieldValue(GetFontSize, m_settings.comboText(group.size, kind),
                               QStringLiteral("Size of \"") + QString::fromUtf16(group.caption) + u'"', tab));
}

// An entry of the fixed paper list, taken by its position.
QString OutputLayer::paperType() const
{
    // The type is taken from the fixed entry list at the selected position, not from the combo's
    // text. With no selection the paper type is empty, and paperHeight reads that as A4.
    const int position = m_settings.comboPosition(Control::cmbPaperType);
    return position < 0 ? QString() : m_settings.comboEntries(Control::cmbPaperType).at(position);
}

double OutputLayer::GetPDFPictureHeight() const
{
    constexpr double PointsPerInch = 72;
    constexpr double PointsPerMillimetre = PointsPerInch / 25.4;
    // The page's and the body's top margins, the body's bottom margin and
    // the page's (the layer's 0.3in).
    constexpr double Margins = (0.5 + 0.5 + 0.5 + 0.3) * PointsPerInch;
    // A caption, its spacing and the text above on the same page.
    constexpr double Room = 0.9;
    const double page = paperHeight(paperType()) * PointsPerMillimetre;
    // Example for A4: 297 mm is about 841.9 pt; minus 129.6 pt of margins that leaves 712.3, and
    // times 0.9 about 641 pt. The result is never below 72 pt, one inch.
    return std::max((page - Margins) * Room, PointsPerInch);
}

QString OutputLayer::tail()
{
    return QStringLiteral("</xsl:stylesheet>");
}

// ---- HTML styling

QString OutputLayer::styleDeclaration(const StyleGroup &group, int kind, bool background) const
{
    // Builds the declarations in the order of the CSS font shorthand (weight and style, then size,
    // then family). Example: bold italic 12 pt Arial gives "font: bold italic 12pt
    // Arial,Helvetica,Lucida,sans-serif; " followed by the colour parts.
    QString css = QStringLiteral("font: ");
    if (m_settings.isSet(group.bold, kind))
        css += QStringLiteral("bold ");
    if (m_settings.isSet(group.italic, kind))
        css += QStringLiteral("italic ");
    if (const std::optional<QString> size = fontSize(group, kind))
        css += *size + QStringLiteral("pt ");
    css += inserted(GetCSSFontFamily(m_settings.comboText(group.font, kind))) + QStringLiteral("; ");
    // Only the left pane's group states "none"; the other groups say nothing when not underlined.
    if (m_settings.isSet(group.uline, kind))
        css += QStringLiteral("text-decoration: underline; ");
    else if (group.underlineAlwaysStated)
        css += QStringLiteral("text-decoration: none; ");
    css += QStringLiteral("color: ") + colour(group.color, kind) + QStringLiteral("; ");
    // False for the table header, whose background goes on the thead rule in htmlStyling instead.
    if (background)
        css += QStringLiteral("background-color: ") + colour(group.background, kind);
    return css;
}

QString OutputLayer::htmlStyling(int kind) const
{
    // rule wraps a declaration in a selector's braces. The chapter and header declarations are
    // built once and reused for several selectors.
    const auto rule = [](const QString &selector, const QString &declaration) {
        return selector + u'{' + declaration + u'}';
    };
    const QString chapter = styleDeclaration(ChapterTitle, kind, true);
    const QString header = styleDeclaration(Header, kind, false);
    // The body style goes to the body element's style attribute, and the note style goes to the
    // admonition style parameter after fixed side margins. The remaining rules go into a style
    // element added to each page's head.
    return QStringLiteral("<xsl:template name=\"body.attributes\"><xsl:attribute name=\"style\">")
           + styleDeclaration(Body, kind, true) + QStringLiteral("</xsl:attribute></xsl:template>")
           + QStringLiteral("<xsl:param name=\"admon.style\"><xsl:text>margin-left: 0.5in; margin-right: 0.5in; ")
           + styleDeclaration(NoteBody, kind, true) + QStringLiteral("</xsl:text></xsl:param>")
           + captionPlacement(kind)
           + QStringLiteral("<xsl:template name=\"user.head.content\"><style type=\"text/css\">")
           + rule(QStringLiteral("h1.title"), styleDeclaration(BookTitle, kind, true))
           + rule(QStringLiteral("h3.corpauthor"), styleDeclaration(Author, kind, true))
           + rule(QStringLiteral("h2.title"), chapter) + rule(QStringLiteral("h3.title"), chapter)
           + rule(QStringLiteral("h4.title"), chapter) + rule(QStringLiteral("h5.title"), chapter)
           + rule(QStringLiteral("div.note h3.title"), styleDeclaration(NoteTitle, kind, true))
           + rule(QStringLiteral("p.title i"), styleDeclaration(Description, kind, true))
           + rule(QStringLiteral("thead tr th"), header) + rule(QStringLiteral("thead tr th span.bold b"), header)
           + rule(QStringLiteral("thead"), QStringLiteral("background-color: ") + colour(Control::picHeaderBGColor, kind))
           + QStringLiteral("</style></xsl:template>");
}

// The left pane's style sheet and its colours: the active entry shows the
// two colours swapped.
QString OutputLayer::leftPaneToC() const
{
    // Single reads the controls that exist once rather than per kind. The same declaration styles
    // both unvisited and visited links, so a visited entry looks like any other.
    const QString declaration = styleDeclaration(LeftPaneToC, OutputSettings::Single, true);
    // Example: black text on a white background leaves inactive entries black on white and shows
    // the active entry white on black.
    const QString text = OutputColor::ColorToHex(m_settings.colour(Control::picToCColor));
    const QString background = OutputColor::ColorToHex(m_settings.colour(Control::picToCBGColor));
    return QStringLiteral("<xsl:template name=\"toc.user.head.content\"><style type=\"text/css\">a{") + declaration
           + QStringLiteral("}a:visited{") + declaration
           + QStringLiteral("}a.symbol{cursor:hand}div{margin-left: 10pt}body{background-color: ")
           + colour(Control::picToCBGColor) + QStringLiteral("}</style></xsl:template>")
           + literalParam(QStringLiteral("toc.inactive.color"), text)
           + literalParam(QStringLiteral("toc.inactive.bgcolor"), background)
           + literalParam(QStringLiteral("toc.active.color"), background)
           + literalParam(QStringLiteral("toc.active.bgcolor"), text);
}

// ---- FO attribute sets

QString OutputLayer::foAttributes(const StyleGroup &group, bool background) const
{
    // PDF is the only kind with FO output, so the group's controls are always read from the PDF
    // tab.
    const int kind = OutputKind::PDF;
    const auto attribute = [](const QString &name, const QString &value) {
        return QStringLiteral("<xsl:attribute name=\"") + name + QStringLiteral("\">") + value
               + QStringLiteral("</xsl:attribute>");
    };
    // Family, weight and colour are always written, weight as normal when not bold. Size, italic
    // and underline are written only when they apply, and the background only when asked for.
    QString set = attribute(QStringLiteral("font-family"), inserted(foFamilies(m_settings.comboText(group.font, kind))));
    if (const std::optional<QString> size = fontSize(group, kind))
        set += attribute(QStringLiteral("font-size"), *size + QStringLiteral("pt"));
    if (m_settings.isSet(group.italic, kind))
        set += attribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    set += attribute(QStringLiteral("font-weight"),
                     m_settings.isSet(group.bold, kind) ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (m_settings.isSet(group.uline, kind))
        set += attribute(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    set += attribute(QStringLiteral("color"), u'#' + colour(group.color, kind));
    if (background)
        set += attribute(QStringLiteral("background-color"), u'#' + colour(group.background, kind));
    return set;
}

// The families the DocBook FO stylesheets use outside the attribute sets
// (book and chapter titles, code, the table of contents): mapped like the
// sets' fonts, so FOP finds every face in its configuration and embeds it.
QString OutputLayer::fontFamilies() const
{
    // The dingbat family follows the body font. Sans and monospace are always mapped from Arial
    // and Courier, whatever fonts were picked.
    const QString body = foFamilies(m_settings.comboText(Control::cmbBodyFont, OutputKind::PDF));
    return literalParam(QStringLiteral("body.font.family"), body)
           + literalParam(QStringLiteral("title.font.family"),
                          foFamilies(m_settings.comboText(Control::cmbChapterTitleFont, OutputKind::PDF)))
           + literalParam(QStringLiteral("sans.font.family"), foFamilies(QStringLiteral("Arial")))
           + literalParam(QStringLiteral("monospace.font.family"), foFamilies(QStringLiteral("Courier")))
           + literalParam(QStringLiteral("dingbat.font.family"), body);
}

// The font's family, followed by the configured fallback families: FOP
// shows a character the font lacks from the first of them that has it.
QString OutputLayer::foFamilies(const QString &font) const
{
    // Example: with metrics, Arial gives "Arial," followed by the fallback list; without them it
    // gives only "sans-serif".
    const QString family = GetFOFontFamily(font, m_fontMetrics);
    return m_fontMetrics ? family + QLatin1Char(',') + FontMetrics::fallbackFamilies() : family;
}

// A line of the contents as DocBook's own, but for two things FOP needs
// to lay out a title with right-to-left words as it lays out the heading:
// the title keeps its words in an embedding of its own, so the page number
// after it is not drawn into their run, and the dots are text, since FOP
// loses a pattern leader when it reorders such a line.
QString OutputLayer::tocLine()
{
    // Reads no settings. The fo namespace is declared on the template itself, since head declares
    // only xsl.
    return QStringLiteral(
        "<xsl:template xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" name=\"toc.line\">"
        "<xsl:param name=\"toc-context\" select=\"NOTANODE\"/>"
        "<xsl:variable name=\"id\"><xsl:call-template name=\"object.id\"/></xsl:variable>"
        "<xsl:variable name=\"label\"><xsl:apply-templates select=\".\" mode=\"label.markup\"/></xsl:variable>"
        "<fo:block xsl:use-attribute-sets=\"toc.line.properties\"><fo:inline keep-with-next.within-line=\"always\">"
        "<fo:basic-link internal-destination=\"{$id}\"><fo:bidi-override unicode-bidi=\"embed\" direction=\"ltr\">"
        "<xsl:if test=\"$label != ''\"><xsl:copy-of select=\"$label\"/><xsl:value-of select=\"$autotoc.label.separator\"/>"
        "</xsl:if><xsl:apply-templates select=\".\" mode=\"titleabbrev.markup\"/></fo:bidi-override></fo:basic-link>"
        "</fo:inline><fo:inline keep-together.within-line=\"always\"><fo:leader leader-pattern=\"use-content\" "
        "leader-alignment=\"reference-area\" padding-left=\"3pt\" padding-right=\"3pt\">.</fo:leader>"
        "<fo:basic-link internal-destination=\"{$id}\"><fo:page-number-citation ref-id=\"{$id}\"/></fo:basic-link>"
        "</fo:inline></fo:block></xsl:template>");
}

// Neither the name nor the attributes are escaped here; callers pass fixed names and markup built
// by foAttributes or fixed text.
QString OutputLayer::attributeSet(const QString &name, const QString &attributes)
{
    return QStringLiteral("<xsl:attribute-set name=\"") + name + QStringLiteral("\">") + attributes
           + QStringLiteral("</xsl:attribute-set>");
}

// ---- the four layers

QString OutputLayer::GetHHStylesheet() const
{
    const int kind = OutputKind::HTMLHelp;
    // The section depths for the contents file, the ToC and the section ToCs are fixed at 20,
    // while the chunking depth follows Chapter Split Level. Unlike the other HTML layers, this one
    // adds no numbering parameters.
    return head() + import(QStringLiteral("vellumor/htmlhelp.xsl"))
           + param(QStringLiteral("saxon.character.representation"), QStringLiteral("native"))
           + param(QStringLiteral("chunk.tocs.and.lots"), QStringLiteral("0"))
           + param(QStringLiteral("htmlhelp.hhc.section.depth"), QStringLiteral("20"))
           + param(QStringLiteral("toc.section.depth"), QStringLiteral("20"))
           + param(QStringLiteral("chunk.first.sections"), QStringLiteral("1"))
           + param(QStringLiteral("generate.section.toc.level"), QStringLiteral("20"))
           // The keyword index as an index file: the help compiler reads no
           // keyword objects inside the pages.
           + param(QStringLiteral("htmlhelp.use.hhk"), QStringLiteral("1"))
           + tocParameter(kind)
           + switchParameter(QStringLiteral("htmlhelp.show.advanced.search"), m_settings.isSet(Control::chkHHAdvSearch))
           + switchParameter(QStringLiteral("htmlhelp.hhc.show.root"), m_settings.isSet(Control::chkHHToCRoot))
           + param(QStringLiteral("chunk.section.depth"), depth(kind))
           + htmlStyling(kind) + tail();
}

QString OutputLayer::GetPDFStylesheet() const
{
    const int kind = OutputKind::PDF;
    // One Rule setting draws both the header and the footer rule. The 0.3in bottom margin set
    // below is the one GetPDFPictureHeight counts in its margins, so the two must change together.
    const bool rule = m_settings.isSet(Control::chkRule);
    // The attribute sets give the body text no background, the note title and body theirs, and the
    // captions fixed spacing without hyphenation. Table headers get their background; section
    // titles take the chapter style without one.
    return head() + import(QStringLiteral("vellumor/fo.xsl"))
           + QStringLiteral("<xsl:output method=\"xml\" encoding=\"utf-8\"/>")
           + literalParam(QStringLiteral("title.margin.left"), QStringLiteral("0pt"))
           + param(QStringLiteral("insert.xref.page.number"), QStringLiteral("1"))
           + param(QStringLiteral("generate.index"), QStringLiteral("1"))
           + attributeSet(QStringLiteral("list.item.spacing"),
                          QStringLiteral("<xsl:attribute name=\"space-before.optimum\">0.3em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-before.minimum\">0.2em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-before.maximum\">0.4em</xsl:attribute>"))
           + attributeSet(QStringLiteral("formal.object.properties"),
                          QStringLiteral("<xsl:attribute name=\"space-before.minimum\">1em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-before.optimum\">2em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-before.maximum\">3em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-after.minimum\">0.3em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-after.optimum\">0.7em</xsl:attribute>"
                                         "<xsl:attribute name=\"space-after.maximum\">1.5em</xsl:attribute>"))
           + param(QStringLiteral("segmentedlist.as.table"), QStringLiteral("1"))
           + literalParam(QStringLiteral("page.margin.bottom"), QStringLiteral("0.3in"))
           + literalParam(QStringLiteral("region.after.extent"), QStringLiteral("0.3in"))
           + literalParam(QStringLiteral("page.orientation"), QStringLiteral("portrait"))
           + param(QStringLiteral("generate.section.toc.level"), QStringLiteral("20"))
           + tocParameter(kind)
           // FOP 2 takes the bookmarks of fop1.extensions; fop.extensions
           // writes FOP 0.20's outline, which it refuses.
           + switchParameter(QStringLiteral("fop1.extensions"), m_settings.isSet(Control::chkBookmarks))
           + switchParameter(QStringLiteral("header.rule"), rule)
           + switchParameter(QStringLiteral("footer.rule"), rule)
           + numbering(kind)
           + param(QStringLiteral("toc.section.depth"), depth(kind))
           + param(QStringLiteral("column.count.body"), columns())
           + literalParam(QStringLiteral("paper.type"), paperType())
           + fontFamilies()
           + attributeSet(QStringLiteral("root.properties"), foAttributes(Body, false))
           + attributeSet(QStringLiteral("admonition.title.properties"), foAttributes(NoteTitle, true))
           + attributeSet(QStringLiteral("admonition.properties"), foAttributes(NoteBody, true))
           + captionPlacement(kind)
           + QStringLiteral("<xsl:attribute-set name=\"formal.title.properties\" use-attribute-sets=\"normal.para.spacing\">")
           + foAttributes(Description, false)
           + QStringLiteral("<xsl:attribute name=\"hyphenate\">false</xsl:attribute>"
                            "<xsl:attribute name=\"space-before.minimum\">0.1em</xsl:attribute>"
                            "<xsl:attribute name=\"space-before.optimum\">0.2em</xsl:attribute>"
                            "<xsl:attribute name=\"space-before.maximum\">0.3em</xsl:attribute>"
                            "<xsl:attribute name=\"space-after.minimum\">0.1em</xsl:attribute>"
                            "<xsl:attribute name=\"space-after.optimum\">0.2em</xsl:attribute>"
                            "<xsl:attribute name=\"space-after.maximum\">0.3em</xsl:attribute>"
                            "</xsl:attribute-set>")
           + attributeSet(QStringLiteral("table.header.properties"), foAttributes(Header, true))
           + attributeSet(QStringLiteral("section.title.properties"), foAttributes(ChapterTitle, false))
           + tocLine() + tail();
}

QString OutputLayer::GetHTMLStylesheet() const
{
    const int kind = OutputKind::HTML;
    // A single-page layer with numbering and a ToC depth but without chunking parameters.
    return head() + import(QStringLiteral("vellumor/html.xsl"))
           + param(QStringLiteral("saxon.character.representation"), QStringLiteral("native"))
           + tocParameter(kind) + numbering(kind)
           + param(QStringLiteral("toc.section.depth"), depth(kind))
           + htmlStyling(kind) + tail();
}

QString OutputLayer::GetHTMLFramesStylesheet() const
{
    const int kind = OutputKind::HTMLFrames;
    // Imports the webhelp stylesheet instead of a vellumor one, and adds the left pane's styling
    // after the page styling.
    return head() + import(QStringLiteral("webhelp/webhelp.xsl"))
           + param(QStringLiteral("saxon.character.representation"), QStringLiteral("native"))
           + param(QStringLiteral("toc.section.depth"), QStringLiteral("20"))
           + param(QStringLiteral("chunk.first.sections"), QStringLiteral("1"))
           + param(QStringLiteral("generate.section.toc.level"), QStringLiteral("20"))
           + tocParameter(kind) + numbering(kind)
           + param(QStringLiteral("chunk.section.depth"), depth(kind))
           + htmlStyling(kind) + leftPaneToC() + tail();
}
