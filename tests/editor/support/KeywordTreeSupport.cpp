/*
 * Drives the index keywords dialog through its tree view named trvIndex. Right-clicks open the
 * context menu, found as the form's QMenu child, and typed labels go into the visible inline line
 * editor. choose relies on rightClick having made that menu.
 */
#include "support/KeywordTreeSupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace KeywordTreeSupport {

QTreeView *tree(QDialog &form)
{
    return form.findChild<QTreeView *>(QStringLiteral("trvIndex"));
}

QPoint emptyArea(QDialog &form)
{
    // Five pixels in from the left and five above the viewport's bottom edge.
    return {5, tree(form)->viewport()->height() - 5};
}

QStringList rightClick(QDialog &form, const QPoint &point)
{
    QTest::mouseClick(tree(form)->viewport(), Qt::RightButton, {}, point);
    // Takes the first QMenu child of the form, so the context menu must be created as the form's
    // child.
    auto *menu = form.findChild<QMenu *>();
    QStringList visible;
    for (QAction *action : menu->actions()) {
        if (action->isVisible())
            visible << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    // Hiding the menu leaves the actions in place, so choose can still trigger them afterwards.
    menu->hide();
    return visible;
}

void choose(QDialog &form, const QPoint &point, const QString &command)
{
    rightClick(form, point);
    // Every action whose text matches is triggered, not only the first one.
    for (QAction *action : form.findChild<QMenu *>()->actions()) {
        if (action->text() == command)
            action->trigger();
    }
}

bool type(QDialog &form, const QString &text)
{
    // Closed editors linger hidden until the event loop deletes them.
    for (QLineEdit *editor : tree(form)->viewport()->findChildren<QLineEdit *>()) {
        if (!editor->isVisible())
            continue;
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits and closes the editor from the event loop.
        QCoreApplication::processEvents();
        return true;
    }
    return false;
}

} // namespace KeywordTreeSupport
