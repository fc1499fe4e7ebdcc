#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// The settings controls of the output-properties dialog, in the dialog's
// control order (the order of the properties file's records and of the
// defaults): the name, kind and tabs of each, the list of a combo box, and
// the default value each tab gives it.
namespace OutputControls {

enum class Control {
    cmbBodyFont,
    cmbBodySize,
    picBodyColor,
    picBodyBGColor,
    chkBodyBold,
    chkBodyItalic,
    chkBodyUline,
    cmbNoteTitleFont,
    cmbNoteTitleSize,
    cmbNoteBodyFont,
    cmbNoteBodySize,
    picNoteTitleColor,
    picNoteBodyColor,
    picNoteBGColor,
    chkNoteTitleBold,
    chkNoteTitleItalic,
    chkNoteTitleUline,
    chkNoteBodyBold,
    chkNoteBodyItalic,
    chkNoteBodyUline,
    cmbBookTitleFont,
    cmbBookTitleSize,
    picBookTitleColor,
    picBookTitleBGColor,
    chkBookTitleBold,
    chkBookTitleItalic,
    chkBookTitleUline,
    cmbChapterTitleFont,
    cmbChapterTitleSize,
    picChapterTitleColor,
    picChapterTitleBGColor,
    chkSameSize,
    chkChapterTitleBold,
    chkChapterTitleItalic,
    chkChapterTitleUline,
    cmbAuthorFont,
    cmbAuthorSize,
    picAuthorColor,
    picAuthorBGColor,
    chkAuthorBold,
    chkAuthorItalic,
    chkAuthorUline,
    cmbHeaderFont,
    cmbHeaderSize,
    picHeaderColor,
    picHeaderBGColor,
    chkHeaderBold,
    chkHeaderItalic,
    chkHeaderUline,
    cmbDescrpFont,
    cmbDescrpSize,
    picDescrpColor,
    picDescrpBGColor,
    chkDescrpBold,
    chkDescrpItalic,
    chkDescrpUline,
    optDescrpBefore,
    optDescrpAfter,
    cmbToCFont,
    cmbToCSize,
    picToCColor,
    picToCBGColor,
    chkToCBold,
    chkTocItalic,
    chkToCUline,
    chkToC,
    chkHHAdvSearch,
    chkAutoNumber,
    txtToCDepth,
    chkListFigures,
    chkListTables,
    chkToCChapter,
    chkHHToCRoot,
    txtColNumber,
    chkBookmarks,
    chkRule,
    cmbPaperType,
    txtCoverImage,
    optOnline,
    optPrinted,
    Count
};
constexpr int ControlCount = int(Control::Count);

enum class Kind { Check, Option, Text, Combo, Colour };
// The entries of a combo box's list.
enum class List { None, Size, Font, Paper };

// The tabs that have a control, one bit per output kind.
namespace Tabs {
constexpr quint8 HtmlHelp = 1, Pdf = 2, Html = 4, FramedHtml = 8;
constexpr quint8 All = HtmlHelp | Pdf | Html | FramedHtml;
constexpr quint8 NotPdf = HtmlHelp | Html | FramedHtml;
constexpr quint8 NotHtmlHelp = Pdf | Html | FramedHtml;
} // namespace Tabs

// The index of a control that exists once (a single control).
constexpr int Single = -1;

struct Info
{
    Control id;
    const char16_t *name;
    Kind kind;
    quint8 tabs;
    // false: a single control, on its one tab
    bool indexed;
    List list;
    // The value each tab's defaults give the control as text (check boxes
    // "0"/"1", option buttons "1" for selected, colours RRGGBB); nullptr
    // where the defaults leave it alone.
    std::array<const char16_t *, 4> defaults;
};

// Every control, in control order.
const std::array<Info, ControlCount> &all();
const Info &info(Control control);
QString name(Control control);
// The control of this name (exact case).
std::optional<Control> find(const QString &name);
// The tab a single control lies on.
int tabOf(Control control);
// True when the control exists with this index (Single for a single control).
bool has(Control control, int index);
// The option button that a selected option button clears.
Control partner(Control option);
// The entries of a combo box's list: the font list of the PDF tab has no
// "Comic Sans".
QStringList entries(Control combo, int index);
QStringList fontList(bool noComic);
QStringList sizeList();
QStringList paperList();

} // namespace OutputControls
