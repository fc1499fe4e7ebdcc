#pragma once

#include <QList>
#include <QString>

class QAction;
class QToolBar;

// Toolbar buttons told apart by a key, as the programs' button handlers
// read them: the key is the button's object name.
namespace ToolbarButtons {

struct Button
{
    QString key;
    QString toolTip;
    // What the button shows.
    QString caption;
    // The icon theme's name of its picture, shown over the caption where
    // the theme has one.
    QString icon = {};
};

// Adds the buttons in order, each with its small picture over its caption. A
// desktop without an icon theme of its own gets the pictures of the theme
// the program installs with it ("Tango").
void add(QToolBar &toolBar, const QList<Button> &buttons);
// The button with the key; null when the toolbar has none.
QAction *find(const QToolBar &toolBar, const QString &key);
QString key(const QAction &button);

} // namespace ToolbarButtons
