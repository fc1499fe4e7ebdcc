#pragma once

#include <QList>
#include <QStatusBar>

class StatusPanel;

// A status bar of panels numbered from 1, each with its text, picture and tool tip.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    using QStatusBar::QStatusBar;

    // Adds a panel after the others; stretch as QStatusBar::addWidget takes it.
    StatusPanel *addPanel(const QString &text, const QString &toolTip, int stretch = 0);
    StatusPanel *Panels(int index) const;
    int panelCount() const { return int(m_panels.size()); }

private:
    QList<StatusPanel *> m_panels;
};
