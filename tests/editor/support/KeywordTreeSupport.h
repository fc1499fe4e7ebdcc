#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QTreeView;

// Driving the index keywords dialog as a user does.
namespace KeywordTreeSupport {

QTreeView *tree(QDialog &form);
// A point of the tree's empty area, below the keywords.
QPoint emptyArea(QDialog &form);
// Right-clicks at the point; the menu items then shown ("-" for the
// separator). The menu is closed again.
QStringList rightClick(QDialog &form, const QPoint &point);
// Right-clicks at the point and chooses the command of the menu.
void choose(QDialog &form, const QPoint &point, const QString &command);
// Types the label of the keyword being edited and ends the edit; false when
// no label is open.
bool type(QDialog &form, const QString &text);

} // namespace KeywordTreeSupport
