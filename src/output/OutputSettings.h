#pragma once

#include "output/OutputControls.h"

#include <QString>
#include <QStringList>
#include <array>

// The values of the output-properties dialog's settings controls, one per
// control and index, with the controls' own rules: a check box holds 0, 1
// or 2 (greyed); a selected option button clears its partner; a combo box
// holds its text, its position being that of the entry the text equals
// (-1 for none); a colour box holds a colour value (OutputColor). A single
// control is addressed with OutputControls::Single (any index reaches it).
class OutputSettings
{
public:
    using Control = OutputControls::Control;
    static constexpr int Single = OutputControls::Single;

    // Every check box clear, option button unselected, text empty, colour black.
    OutputSettings();

    int check(Control control, int index = Single) const;
    // False (nothing changes) for a value other than 0, 1 or 2.
    bool setCheck(Control control, int index, int value);
    // A check box counts as set unless it is clear; an option button when selected.
    bool isSet(Control control, int index = Single) const;

    bool option(Control control, int index) const;
    void setOption(Control control, int index, bool selected);

    QString text(Control control, int index = Single) const;
    void setText(Control control, int index, const QString &text);

    QString comboText(Control control, int index = Single) const;
    int comboPosition(Control control, int index = Single) const;
    QStringList comboEntries(Control control, int index = Single) const;
    // An editable (size) box takes any text; a fixed list only one of its
    // entries or "". False (nothing changes) when refused.
    bool setComboText(Control control, int index, const QString &text);
    // -1 empties the box; false (nothing changes) for a position outside the list.
    bool setComboPosition(Control control, int index, int position);
    static bool isEditable(Control combo);

    qint32 colour(Control control, int index = Single) const;
    void setColour(Control control, int index, qint32 value);

    // The default values of one tab, in the dialog's order; no other tab changes.
    void SetHHDefaults();
    void SetPDFDefaults();
    void SetHTMLDefaults();
    void SetHTMLFramesDefaults();
    // The defaults of all four tabs, in tab order.
    void SetAllDefaults();
    // The defaults of the tab of an output kind.
    void setDefaults(int kind);

    bool operator==(const OutputSettings &other) const = default;

private:
    struct Slot
    {
        int number = 0;
        QString text;
        bool operator==(const Slot &other) const = default;
    };

    const Slot &slot(Control control, int index, OutputControls::Kind kind) const;
    Slot &slot(Control control, int index, OutputControls::Kind kind);
    void setDefault(Control control, int index, const QString &value);

    std::array<std::array<Slot, 4>, OutputControls::ControlCount> m_slots;
};
