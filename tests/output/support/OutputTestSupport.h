#pragma once

#include "output/OutputSettings.h"

#include <QList>
#include <QString>
#include <array>

// What the output-properties tests share: the default values of every tab
// as the user sees them, and a settings store with all defaults.
namespace OutputTestSupport {

struct DefaultRow
{
    const char *name;
    // Per tab: check boxes "0"/"1", option buttons "true"/"false", colours
    // RRGGBB, combo boxes and text boxes their text; nullptr where the tab
    // has no such control.
    std::array<const char *, 4> values;
};

// Every settings control of the four tabs with its default value.
const QList<DefaultRow> &defaults();

// The value of a control shown as in defaults().
QString shown(const OutputSettings &settings, OutputControls::Control control, int index);

OutputSettings defaultSettings();

} // namespace OutputTestSupport
