/*
 * Holds the expected default of each output-properties control for the four output kinds. It also
 * turns OutputSettings values into the same string forms, so a test can compare settings with the
 * table row by row. defaults() builds the table once, as a function-local static, and hands out a
 * reference to it. defaultSettings gives the settings to compare against, set up as setProperties
 * starts them.
 */
#include "support/OutputTestSupport.h"

#include "output/OutputColor.h"

namespace OutputTestSupport {

namespace {

// Shared font name for the many rows that use it.
const char *const TNR = "Times New Roman";

} // namespace

const QList<DefaultRow> &defaults()
{
    // One row per control name with four values, one per kind index. nullptr means no value for
    // that kind, while "" (txtCoverImage) means an empty text. Checks are "0"/"1", options
    // "true"/"false", colours six hex digits. The HTML Help advanced search and root rows have a
    // value only in column 0, and paper type, bookmarks and column count only in column 1, where
    // the book title and author rows are null.
    static const QList<DefaultRow> rows{
        {"cmbBodyFont", {TNR, TNR, TNR, TNR}},
        {"cmbBodySize", {"12", "10", "12", "12"}},
        {"picBodyColor", {"000000", "000000", "000000", "000000"}},
        {"picBodyBGColor", {"FFFFFF", nullptr, "FFFFFF", "FFFFFF"}},
        {"chkBodyBold", {"0", "0", "0", "0"}},
        {"chkBodyItalic", {"0", "0", "0", "0"}},
        {"chkBodyUline", {"0", "0", "0", "0"}},
        {"cmbNoteTitleFont", {TNR, "Arial", TNR, TNR}},
        {"cmbNoteTitleSize", {"14", "12", "14", "14"}},
        {"picNoteTitleColor", {"000000", "000000", "000000", "000000"}},
        {"chkNoteTitleBold", {"1", "1", "1", "1"}},
        {"chkNoteTitleItalic", {"0", "0", "0", "0"}},
        {"chkNoteTitleUline", {"0", "0", "0", "0"}},
        {"cmbNoteBodyFont", {TNR, TNR, TNR, TNR}},
        {"cmbNoteBodySize", {"12", "10", "12", "12"}},
        {"picNoteBodyColor", {"000000", "000000", "000000", "000000"}},
        {"chkNoteBodyBold", {"0", "0", "0", "0"}},
        {"chkNoteBodyItalic", {"0", "0", "0", "0"}},
        {"chkNoteBodyUline", {"0", "0", "0", "0"}},
        {"picNoteBGColor", {"ADD0FC", "D8D8D8", "ADD0FC", "ADD0FC"}},
        {"cmbBookTitleFont", {TNR, nullptr, TNR, TNR}},
        {"cmbBookTitleSize", {"24", nullptr, "24", "24"}},
        {"picBookTitleColor", {"000000", nullptr, "000000", "000000"}},
        {"picBookTitleBGColor", {"ADD0FC", nullptr, "ADD0FC", "ADD0FC"}},
        {"chkBookTitleBold", {"1", nullptr, "1", "1"}},
        {"chkBookTitleItalic", {"0", nullptr, "0", "0"}},
        {"chkBookTitleUline", {"0", nullptr, "0", "0"}},
        {"cmbChapterTitleFont", {TNR, "Arial", TNR, TNR}},
        {"cmbChapterTitleSize", {"18", "16", "18", "18"}},
        {"chkSameSize", {"0", "0", "0", "0"}},
        {"picChapterTitleColor", {"000000", "000000", "000000", "000000"}},
        {"picChapterTitleBGColor", {"ADD0FC", nullptr, "FFFFFF", "ADD0FC"}},
        {"chkChapterTitleBold", {"1", "1", "1", "1"}},
        {"chkChapterTitleItalic", {"0", "0", "0", "0"}},
        {"chkChapterTitleUline", {"0", "0", "0", "0"}},
        {"cmbAuthorFont", {TNR, nullptr, TNR, TNR}},
        {"cmbAuthorSize", {"14", nullptr, "14", "14"}},
        {"picAuthorColor", {"000000", nullptr, "000000", "000000"}},
        {"picAuthorBGColor", {"FFFFFF", nullptr, "FFFFFF", "FFFFFF"}},
        {"chkAuthorBold", {"1", nullptr, "1", "1"}},
        {"chkAuthorItalic", {"0", nullptr, "0", "0"}},
        {"chkAuthorUline", {"0", nullptr, "0", "0"}},
        {"cmbHeaderFont", {TNR, TNR, TNR, TNR}},
        {"cmbHeaderSize", {"12", "10", "12", "12"}},
        {"picHeaderColor", {"000000", "000000", "000000", "000000"}},
        {"picHeaderBGColor", {"ADD0FC", "D8D8D8", "ADD0FC", "ADD0FC"}},
        {"chkHeaderBold", {"1", "1", "1", "1"}},
        {"chkHeaderItalic", {"0", "0", "0", "0"}},
        {"chkHeaderUline", {"0", "0", "0", "0"}},
        {"cmbDescrpFont", {TNR, TNR, TNR, TNR}},
        {"cmbDescrpSize", {"12", "10", "12", "12"}},
        {"picDescrpColor", {"000000", "000000", "000000", "000000"}},
        {"picDescrpBGColor", {"FFFFFF", nullptr, "FFFFFF", "FFFFFF"}},
        {"chkDescrpBold", {"0", "0", "0", "0"}},
        {"chkDescrpItalic", {"1", "1", "1", "1"}},
        {"chkDescrpUline", {"0", "0", "0", "0"}},
        {"optDescrpAfter", {"true", "true", "true", "true"}},
        {"optDescrpBefore", {"false", "false", "false", "false"}},
        {"cmbToCFont", {nullptr, nullptr, nullptr, "Arial"}},
        {"cmbToCSize", {nullptr, nullptr, nullptr, "10"}},
        {"picToCColor", {nullptr, nullptr, nullptr, "000080"}},
        {"picToCBGColor", {nullptr, nullptr, nullptr, "FFFFFF"}},
        {"chkToCBold", {nullptr, nullptr, nullptr, "1"}},
        {"chkTocItalic", {nullptr, nullptr, nullptr, "0"}},
        {"chkToCUline", {nullptr, nullptr, nullptr, "0"}},
        {"chkToC", {"0", "1", "1", "1"}},
        {"chkAutoNumber", {nullptr, "1", "1", "1"}},
        {"txtToCDepth", {"10", "10", "10", "10"}},
        {"chkListFigures", {"0", "1", "1", "1"}},
        {"chkListTables", {"0", "1", "1", "1"}},
        {"chkToCChapter", {"1", "0", "1", "1"}},
        {"chkHHAdvSearch", {"1", nullptr, nullptr, nullptr}},
        {"chkHHToCRoot", {"1", nullptr, nullptr, nullptr}},
        {"txtColNumber", {nullptr, "1", nullptr, nullptr}},
        {"chkBookmarks", {nullptr, "1", nullptr, nullptr}},
        {"chkRule", {nullptr, "1", nullptr, nullptr}},
        {"cmbPaperType", {nullptr, "A4", nullptr, nullptr}},
        {"txtCoverImage", {"", "", "", ""}},
        {"optOnline", {"true", "false", "true", "true"}},
        {"optPrinted", {"false", "true", "false", "false"}},
    };
    return rows;
}

QString shown(const OutputSettings &settings, OutputControls::Control control, int index)
{
    // The control's kind picks the form: a check as its number, an option as true/false, text and
    // combo as their text, a colour through ColorToHex.
    switch (OutputControls::info(control).kind) {
    case OutputControls::Kind::Check: return QString::number(settings.check(control, index));
    case OutputControls::Kind::Option: return settings.option(control, index) ? QStringLiteral("true") : QStringLiteral("false");
    case OutputControls::Kind::Text: return settings.text(control, index);
    case OutputControls::Kind::Combo: return settings.comboText(control, index);
    case OutputControls::Kind::Colour: return OutputColor::ColorToHex(settings.colour(control, index));
    }
    // Reached only for a kind none of the cases name.
    return {};
}

OutputSettings defaultSettings()
{
    OutputSettings settings;
    // SetAllDefaults is needed: the settings start from it just as setProperties does.
    settings.SetAllDefaults();
    return settings;
}

} // namespace OutputTestSupport
