/*
 * Stores and checks the values of the output dialog's controls in a table of slots: one row per
 * control and four columns. Every accessor goes through slot(). It checks that the control is read
 * as its declared kind and picks the column. A single control always uses its tab's column, and an
 * indexed one uses the given index if it exists. Defaults come as text from the control table and
 * go through the ordinary setters.
 */
#include "output/OutputSettings.h"

#include "output/OutputColor.h"
#include "output/OutputKind.h"

#include <stdexcept>

using OutputControls::Kind;

OutputSettings::OutputSettings() = default;

// Throws logic_error on a kind mismatch and out_of_range on an index the control lacks. For a
// single control the given index is ignored.
const OutputSettings::Slot &OutputSettings::slot(Control control, int index, Kind kind) const
{
    const OutputControls::Info &info = OutputControls::info(control);
    if (info.kind != kind)
        throw std::logic_error("a control read as another kind");
    if (!info.indexed)
        return m_slots[int(control)][OutputControls::tabOf(control)];
    if (!OutputControls::has(control, index))
        throw std::out_of_range("a control index that does not exist");
    return m_slots[int(control)][index];
}

OutputSettings::Slot &OutputSettings::slot(Control control, int index, Kind kind)
{
    // Reuses the const lookup so both overloads apply the same checks; the cast only removes the
    // const that as_const added.
    return const_cast<Slot &>(std::as_const(*this).slot(control, index, kind));
}

int OutputSettings::check(Control control, int index) const
{
    return slot(control, index, Kind::Check).number;
}

bool OutputSettings::setCheck(Control control, int index, int value)
{
    if (value < 0 || value > 2)
        return false;
    slot(control, index, Kind::Check).number = value;
    return true;
}

bool OutputSettings::isSet(Control control, int index) const
{
    // Text, combo and colour controls fall through to check(), whose kind test throws logic_error.
    if (OutputControls::info(control).kind == Kind::Option)
        return option(control, index);
    return check(control, index) != 0;
}

bool OutputSettings::option(Control control, int index) const
{
    return slot(control, index, Kind::Option).number != 0;
}

void OutputSettings::setOption(Control control, int index, bool selected)
{
    slot(control, index, Kind::Option).number = selected ? 1 : 0;
    // Only selecting touches the partner, at the same index; clearing an option leaves its partner
    // as it was.
    if (selected)
        slot(OutputControls::partner(control), index, Kind::Option).number = 0;
}

QString OutputSettings::text(Control control, int index) const
{
    return slot(control, index, Kind::Text).text;
}

void OutputSettings::setText(Control control, int index, const QString &text)
{
    slot(control, index, Kind::Text).text = text;
}

QString OutputSettings::comboText(Control control, int index) const
{
    return slot(control, index, Kind::Combo).text;
}

int OutputSettings::comboPosition(Control control, int index) const
{
    // indexOf gives -1 when the stored text is empty, or when it is typed text in an editable box
    // that matches no entry.
    return comboEntries(control, index).indexOf(comboText(control, index));
}

QStringList OutputSettings::comboEntries(Control control, int index) const
{
    // A single control takes its list from its tab's column, as slot() does.
    if (!OutputControls::info(control).indexed)
        index = OutputControls::tabOf(control);
    return OutputControls::entries(control, index);
}

bool OutputSettings::isEditable(Control combo)
{
    return OutputControls::info(combo).list == OutputControls::List::Size;
}

bool OutputSettings::setComboText(Control control, int index, const QString &text)
{
    if (!isEditable(control) && !text.isEmpty() && !comboEntries(control, index).contains(text))
        return false;
    slot(control, index, Kind::Combo).text = text;
    return true;
}

bool OutputSettings::setComboPosition(Control control, int index, int position)
{
    const QStringList entries = comboEntries(control, index);
    // With three entries, positions -1 to 2 are accepted and 3 is refused.
    if (position < -1 || position >= entries.size())
        return false;
    slot(control, index, Kind::Combo).text = position == -1 ? QString() : entries.at(position);
    return true;
}

qint32 OutputSettings::colour(Control control, int index) const
{
    return slot(control, index, Kind::Colour).number;
}

void OutputSettings::setColour(Control control, int index, qint32 value)
{
    slot(control, index, Kind::Colour).number = value;
}

void OutputSettings::SetHHDefaults()
{
    setDefaults(OutputKind::HTMLHelp);
}

void OutputSettings::SetPDFDefaults()
{
    setDefaults(OutputKind::PDF);
}

void OutputSettings::SetHTMLDefaults()
{
    setDefaults(OutputKind::HTML);
}

void OutputSettings::SetHTMLFramesDefaults()
{
    setDefaults(OutputKind::HTMLFrames);
}

void OutputSettings::SetAllDefaults()
{
    SetHHDefaults();
    SetPDFDefaults();
    SetHTMLDefaults();
    SetHTMLFramesDefaults();
}

void OutputSettings::setDefaults(int kind)
{
    for (const OutputControls::Info &info : OutputControls::all()) {
        // Skips controls with no default text for this kind and controls not on its tab; kind 2,
        // for example, tests bit value 4. An indexed control is written in the kind's column.
        if (info.defaults.at(kind) && (info.tabs & (1 << kind)))
            setDefault(info.id, info.indexed ? kind : Single, QString::fromUtf16(info.defaults.at(kind)));
    }
}

void OutputSettings::setDefault(Control control, int index, const QString &value)
{
    switch (OutputControls::info(control).kind) {
    // Non-numeric text gives 0; a number outside 0 to 2 is refused, and the slot keeps its value.
    case Kind::Check: setCheck(control, index, value.toInt()); break;
    // Any text other than "1" deselects the button.
    case Kind::Option: setOption(control, index, value == u"1"); break;
    case Kind::Text: setText(control, index, value); break;
    // A default that is not among a fixed list's entries is refused, and the result is ignored, so
    // the box is left unchanged.
    case Kind::Combo: setComboText(control, index, value); break;
    case Kind::Colour: setColour(control, index, OutputColor::HexToColor(value)); break;
    }
}
