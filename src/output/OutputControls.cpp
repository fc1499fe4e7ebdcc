/*
 * Holds a constexpr table that describes every control of the output-properties dialog and answers
 * lookups on it. There is one Info row for each Control enumerator, in enumerator order, and a
 * compile-time check ties row i to enumerator i so that info can index the table by enum value.
 * The functions derive a single control's tab from its tab bits, whether an indexed control exists
 * on a given tab, the partner of an option button, and the entries a combo box offers (fonts,
 * sizes or paper names). Tab indexes match the Tabs bits: index n is bit 1 << n, so HtmlHelp is 0,
 * Pdf 1, Html 2 and FramedHtml 3.
 */
#include "output/OutputControls.h"

#include "output/OutputKind.h"

#include <stdexcept>

namespace OutputControls {

namespace {

// The four defaults of each row follow the tab indexes, so a NotPdf row has nullptr at position 1.
// A Pdf-only row such as txtColNumber has a value only there. nullptr also appears where a tab has
// the control but leaves it alone: optOnline on Pdf, where optPrinted is the one set to "1".
// txtCoverImage gives an empty string, which sets the text empty, unlike nullptr. Every default
// font, size and paper is an entry of its list (Times New Roman, Arial, 10 to 24, A4).
constexpr std::array<Info, ControlCount> kControls{{
    {Control::cmbBodyFont, u"cmbBodyFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Times New Roman", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbBodySize, u"cmbBodySize", Kind::Combo, Tabs::All, true, List::Size, {u"12", u"10", u"12", u"12"}},
    {Control::picBodyColor, u"picBodyColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picBodyBGColor, u"picBodyBGColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"FFFFFF", nullptr, u"FFFFFF", u"FFFFFF"}},
    {Control::chkBodyBold, u"chkBodyBold", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkBodyItalic, u"chkBodyItalic", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkBodyUline, u"chkBodyUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::cmbNoteTitleFont, u"cmbNoteTitleFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Arial", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbNoteTitleSize, u"cmbNoteTitleSize", Kind::Combo, Tabs::All, true, List::Size, {u"14", u"12", u"14", u"14"}},
    {Control::cmbNoteBodyFont, u"cmbNoteBodyFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Times New Roman", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbNoteBodySize, u"cmbNoteBodySize", Kind::Combo, Tabs::All, true, List::Size, {u"12", u"10", u"12", u"12"}},
    {Control::picNoteTitleColor, u"picNoteTitleColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picNoteBodyColor, u"picNoteBodyColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picNoteBGColor, u"picNoteBGColor", Kind::Colour, Tabs::All, true, List::None, {u"ADD0FC", u"D8D8D8", u"ADD0FC", u"ADD0FC"}},
    {Control::chkNoteTitleBold, u"chkNoteTitleBold", Kind::Check, Tabs::All, true, List::None, {u"1", u"1", u"1", u"1"}},
    {Control::chkNoteTitleItalic, u"chkNoteTitleItalic", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkNoteTitleUline, u"chkNoteTitleUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkNoteBodyBold, u"chkNoteBodyBold", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkNoteBodyItalic, u"chkNoteBodyItalic", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkNoteBodyUline, u"chkNoteBodyUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::cmbBookTitleFont, u"cmbBookTitleFont", Kind::Combo, Tabs::NotPdf, true, List::Font, {u"Times New Roman", nullptr, u"Times New Roman", u"Times New Roman"}},
    {Control::cmbBookTitleSize, u"cmbBookTitleSize", Kind::Combo, Tabs::NotPdf, true, List::Size, {u"24", nullptr, u"24", u"24"}},
    {Control::picBookTitleColor, u"picBookTitleColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"000000", nullptr, u"000000", u"000000"}},
    {Control::picBookTitleBGColor, u"picBookTitleBGColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"ADD0FC", nullptr, u"ADD0FC", u"ADD0FC"}},
    {Control::chkBookTitleBold, u"chkBookTitleBold", Kind::Check, Tabs::NotPdf, true, List::None, {u"1", nullptr, u"1", u"1"}},
    {Control::chkBookTitleItalic, u"chkBookTitleItalic", Kind::Check, Tabs::NotPdf, true, List::None, {u"0", nullptr, u"0", u"0"}},
    {Control::chkBookTitleUline, u"chkBookTitleUline", Kind::Check, Tabs::NotPdf, true, List::None, {u"0", nullptr, u"0", u"0"}},
    {Control::cmbChapterTitleFont, u"cmbChapterTitleFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Arial", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbChapterTitleSize, u"cmbChapterTitleSize", Kind::Combo, Tabs::All, true, List::Size, {u"18", u"16", u"18", u"18"}},
    {Control::picChapterTitleColor, u"picChapterTitleColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picChapterTitleBGColor, u"picChapterTitleBGColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"ADD0FC", nullptr, u"FFFFFF", u"ADD0FC"}},
    {Control::chkSameSize, u"chkSameSize", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkChapterTitleBold, u"chkChapterTitleBold", Kind::Check, Tabs::All, true, List::None, {u"1", u"1", u"1", u"1"}},
    {Control::chkChapterTitleItalic, u"chkChapterTitleItalic", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkChapterTitleUline, u"chkChapterTitleUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::cmbAuthorFont, u"cmbAuthorFont", Kind::Combo, Tabs::NotPdf, true, List::Font, {u"Times New Roman", nullptr, u"Times New Roman", u"Times New Roman"}},
    {Control::cmbAuthorSize, u"cmbAuthorSize", Kind::Combo, Tabs::NotPdf, true, List::Size, {u"14", nullptr, u"14", u"14"}},
    {Control::picAuthorColor, u"picAuthorColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"000000", nullptr, u"000000", u"000000"}},
    {Control::picAuthorBGColor, u"picAuthorBGColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"FFFFFF", nullptr, u"FFFFFF", u"FFFFFF"}},
    {Control::chkAuthorBold, u"chkAuthorBold", Kind::Check, Tabs::NotPdf, true, List::None, {u"1", nullptr, u"1", u"1"}},
    {Control::chkAuthorItalic, u"chkAuthorItalic", Kind::Check, Tabs::NotPdf, true, List::None, {u"0", nullptr, u"0", u"0"}},
    {Control::chkAuthorUline, u"chkAuthorUline", Kind::Check, Tabs::NotPdf, true, List::None, {u"0", nullptr, u"0", u"0"}},
    {Control::cmbHeaderFont, u"cmbHeaderFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Times New Roman", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbHeaderSize, u"cmbHeaderSize", Kind::Combo, Tabs::All, true, List::Size, {u"12", u"10", u"12", u"12"}},
    {Control::picHeaderColor, u"picHeaderColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picHeaderBGColor, u"picHeaderBGColor", Kind::Colour, Tabs::All, true, List::None, {u"ADD0FC", u"D8D8D8", u"ADD0FC", u"ADD0FC"}},
    {Control::chkHeaderBold, u"chkHeaderBold", Kind::Check, Tabs::All, true, List::None, {u"1", u"1", u"1", u"1"}},
    {Control::chkHeaderItalic, u"chkHeaderItalic", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkHeaderUline, u"chkHeaderUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::cmbDescrpFont, u"cmbDescrpFont", Kind::Combo, Tabs::All, true, List::Font, {u"Times New Roman", u"Times New Roman", u"Times New Roman", u"Times New Roman"}},
    {Control::cmbDescrpSize, u"cmbDescrpSize", Kind::Combo, Tabs::All, true, List::Size, {u"12", u"10", u"12", u"12"}},
    {Control::picDescrpColor, u"picDescrpColor", Kind::Colour, Tabs::All, true, List::None, {u"000000", u"000000", u"000000", u"000000"}},
    {Control::picDescrpBGColor, u"picDescrpBGColor", Kind::Colour, Tabs::NotPdf, true, List::None, {u"FFFFFF", nullptr, u"FFFFFF", u"FFFFFF"}},
    {Control::chkDescrpBold, u"chkDescrpBold", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::chkDescrpItalic, u"chkDescrpItalic", Kind::Check, Tabs::All, true, List::None, {u"1", u"1", u"1", u"1"}},
    {Control::chkDescrpUline, u"chkDescrpUline", Kind::Check, Tabs::All, true, List::None, {u"0", u"0", u"0", u"0"}},
    {Control::optDescrpBefore, u"optDescrpBefore", Kind::Option, Tabs::All, true, List::None, {nullptr, nullptr, nullptr, nullptr}},
    {Control::optDescrpAfter, u"optDescrpAfter", Kind::Option, Tabs::All, true, List::None, {u"1", u"1", u"1", u"1"}},
    {Control::cmbToCFont, u"cmbToCFont", Kind::Combo, Tabs::FramedHtml, false, List::Font, {nullptr, nullptr, nullptr, u"Arial"}},
    {Control::cmbToCSize, u"cmbToCSize", Kind::Combo, Tabs::FramedHtml, false, List::Size, {nullptr, nullptr, nullptr, u"10"}},
    {Control::picToCColor, u"picToCColor", Kind::Colour, Tabs::FramedHtml, false, List::None, {nullptr, nullptr, nullptr, u"000080"}},
    {Control::picToCBGColor, u"picToCBGColor", Kind::Colour, Tabs::FramedHtml, false, List::None, {nullptr, nullptr, nullptr, u"FFFFFF"}},
    {Control::chkToCBold, u"chkToCBold", Kind::Check, Tabs::FramedHtml, false, List::None, {nullptr, nullptr, nullptr, u"1"}},
    {Control::chkTocItalic, u"chkTocItalic", Kind::Check, Tabs::FramedHtml, false, List::None, {nullptr, nullptr, nullptr, u"0"}},
    {Control::chkToCUline, u"chkToCUline", Kind::Check, Tabs::FramedHtml, false, List::None, {nullptr, nullptr, nullptr, u"0"}},
    {Control::chkToC, u"chkToC", Kind::Check, Tabs::All, true, List::None, {u"0", u"1", u"1", u"1"}},
    {Control::chkHHAdvSearch, u"chkHHAdvSearch", Kind::Check, Tabs::HtmlHelp, false, List::None, {u"1", nullptr, nullptr, nullptr}},
    {Control::chkAutoNumber, u"chkAutoNumber", Kind::Check, Tabs::NotHtmlHelp, true, List::None, {nullptr, u"1", u"1", u"1"}},
    {Control::txtToCDepth, u"txtToCDepth", Kind::Text, Tabs::All, true, List::None, {u"10", u"10", u"10", u"10"}},
    {Control::chkListFigures, u"chkListFigures", Kind::Check, Tabs::All, true, List::None, {u"0", u"1", u"1", u"1"}},
    {Control::chkListTables, u"chkListTables", Kind::Check, Tabs::All, true, List::None, {u"0", u"1", u"1", u"1"}},
    {Control::chkToCChapter, u"chkToCChapter", Kind::Check, Tabs::All, true, List::None, {u"1", u"0", u"1", u"1"}},
    {Control::chkHHToCRoot, u"chkHHToCRoot", Kind::Check, Tabs::HtmlHelp, false, List::None, {u"1", nullptr, nullptr, nullptr}},
    {Control::txtColNumber, u"txtColNumber", Kind::Text, Tabs::Pdf, false, List::None, {nullptr, u"1", nullptr, nullptr}},
    {Control::chkBookmarks, u"chkBookmarks", Kind::Check, Tabs::Pdf, false, List::None, {nullptr, u"1", nullptr, nullptr}},
    {Control::chkRule, u"chkRule", Kind::Check, Tabs::Pdf, false, List::None, {nullptr, u"1", nullptr, nullptr}},
    {Control::cmbPaperType, u"cmbPaperType", Kind::Combo, Tabs::Pdf, false, List::Paper, {nullptr, u"A4", nullptr, nullptr}},
    {Control::txtCoverImage, u"txtCoverImage", Kind::Text, Tabs::All, true, List::None, {u"", u"", u"", u""}},
    {Control::optOnline, u"optOnline", Kind::Option, Tabs::All, true, List::None, {u"1", nullptr, u"1", u"1"}},
    {Control::optPrinted, u"optPrinted", Kind::Option, Tabs::All, true, List::None, {nullptr, u"1", nullptr, nullptr}},
}};

// Checks that each row's id equals its position. With a row left out, aggregate initialisation
// value-initialises the last row, whose id of 0 then mismatches its position.
constexpr bool inControlOrder()
{
    for (int i = 0; i < ControlCount; ++i) {
        if (int(kControls[i].id) != i)
            return false;
    }
    return true;
}
// A misordered, repeated or missing row stops the build, which info() depends on.
static_assert(inControlOrder(), "the table follows the enumeration");

} // namespace

const std::array<Info, ControlCount> &all()
{
    return kControls;
}

const Info &info(Control control)
{
    // at() throws std::out_of_range for a value beyond the table, such as Control::Count.
    return kControls.at(int(control));
}

QString name(Control control)
{
    // fromUtf16 reads the table's null-terminated name up to its terminator.
    return QString::fromUtf16(info(control).name);
}

std::optional<Control> find(const QString &name)
{
    for (const Info &entry : kControls) {
        // Exact, case-sensitive comparison in a linear scan of all rows. "cmbbodyfont" finds
        // nothing.
        if (name == QStringView(entry.name))
            return entry.id;
    }
    return std::nullopt;
}

int tabOf(Control control)
{
    // Returns the lowest tab bit set: Tabs::Pdf (2) gives tab 1, and Tabs::HtmlHelp gives 0. For
    // an indexed control with Tabs::All it also returns 0.
    const quint8 tabs = info(control).tabs;
    for (int tab = 0; tab < OutputKind::Count; ++tab) {
        if (tabs & (1 << tab))
            return tab;
    }
    // Reached only when none of the first OutputKind::Count bits is set.
    throw std::logic_error("a control without a tab");
}

bool has(Control control, int index)
{
    const Info &entry = info(control);
    // A single control exists only under the index Single (-1). chkHHAdvSearch answers true for
    // Single and false for 0, although 0 is its tab.
    if (!entry.indexed)
        return index == Single;
    // An indexed control needs an index in range whose tab bit is set. picBodyBGColor (NotPdf)
    // answers false for index 1.
    return index >= 0 && index < OutputKind::Count && (entry.tabs & (1 << index));
}

Control partner(Control option)
{
    // The pairs follow the table's option defaults. Selecting optDescrpAfter, default "1", clears
    // optDescrpBefore; optOnline and optPrinted clear each other. Any other control throws.
    switch (option) {
    case Control::optDescrpBefore: return Control::optDescrpAfter;
    case Control::optDescrpAfter: return Control::optDescrpBefore;
    case Control::optOnline: return Control::optPrinted;
    case Control::optPrinted: return Control::optOnline;
    default: throw std::logic_error("not an option button");
    }
}

QStringList fontList(bool noComic)
{
    // Three fonts, with Comic Sans added fourth unless noComic is set.
    QStringList fonts{QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier")};
    if (!noComic)
        fonts << QStringLiteral("Comic Sans");
    return fonts;
}

QStringList sizeList()
{
    // Eleven sizes as text, in ascending order.
    return {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24")};
}

QStringList paperList()
{
    // "USletter" first, then A0 to A10, B0 to B10 and C0 to C10: 34 entries in all.
    QStringList papers{QStringLiteral("USletter")};
    for (const QChar series : {u'A', u'B', u'C'}) {
        for (int number = 0; number <= 10; ++number)
            papers << series + QString::number(number);
    }
    return papers;
}

QStringList entries(Control combo, int index)
{
    switch (info(combo).list) {
    case List::Size: return sizeList();
    // The index only matters for fonts; the PDF tab gets the list without Comic Sans.
    case List::Font: return fontList(index == OutputKind::PDF);
    case List::Paper: return paperList();
    case List::None: break;
    }
    // List::None, and so any non-combo control, gives an empty list.
    return {};
}

} // namespace OutputControls
