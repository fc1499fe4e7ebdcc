/*
 * Keeps the added panels in order for Panels, which counts from 1.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/StatusPanel.h"

StatusPanel *StatusBar::addPanel(const QString &text, const QString &toolTip, int stretch)
{
    auto *panel = new StatusPanel(this);
    panel->setText(text);
    panel->setToolTip(toolTip);
    addWidget(panel, stretch);
    m_panels << panel;
    return panel;
}

StatusPanel *StatusBar::Panels(int index) const
{
    // Out of range, 0 included, gives null.
    return m_panels.value(index - 1);
}
