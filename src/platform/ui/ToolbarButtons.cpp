#include "platform/ui/ToolbarButtons.h"

#include <QAction>
#include <QIcon>
#include <QStandardPaths>
#include <QToolBar>

namespace ToolbarButtons {

void add(QToolBar &toolBar, const QList<Button> &buttons)
{
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
    // A platform without a desktop theme looks for icons nowhere: it gets
    // the system's icon folders and the installed theme.
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths()
                                   + QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                               QStandardPaths::LocateDirectory));
        QIcon::setThemeName(QIcon::fallbackThemeName());
    }
    // Small pictures over the captions keep each button as narrow as its
    // caption, so the designed window still shows every button.
    toolBar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar.setIconSize(QSize(16, 16));
    for (const Button &button : buttons) {
        QAction *action = toolBar.addAction(button.icon.isEmpty() ? QIcon() : QIcon::fromTheme(button.icon), button.caption);
        action->setObjectName(button.key);
        action->setToolTip(button.toolTip);
    }
}

QAction *find(const QToolBar &toolBar, const QString &key)
{
    for (QAction *action : toolBar.actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

QString key(const QAction &button)
{
    return button.objectName();
}

} // namespace ToolbarButtons
