/*
 * Builds the form scripts that answer the element toolbar's link, image and table dialogs from one
 * line of text. The returned script first records what the dialog presented into shown through
 * shownBy, which reads the link, image or table controls according to the form's object name. It
 * then closes the form, cancels it, or splits the line into a kind and '|'-separated values, fills
 * the matching controls and clicks cmdInsert. Every control is looked up by object name through
 * control, which stops the run when a name is missing.
 */
#include "support/ElementDialogs.h"

#include "platform/ui/TreeView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace ElementDialogs {

namespace {

// qFatal ends the run instead of returning null, so every caller dereferences the result without a
// check.
template<class Control>
Control *control(QDialog &form, const QString &name)
{
    auto *found = form.findChild<Control *>(name);
    if (!found)
        qFatal("The dialog has no control %s", qPrintable(name));
    return found;
}

QString text(QDialog &form, const QString &box)
{
    return control<QLineEdit>(form, box)->text();
}

void click(QDialog &form, const QString &button)
{
    control<QAbstractButton>(form, button)->click();
}

// With optURL checked the result is "web <address>|<text>"; otherwise it is "local " followed by
// the key of the first selected topic-tree item, or nothing after the blank when none is selected.
QString linkShown(QDialog &form)
{
    if (control<QRadioButton>(form, QStringLiteral("optURL"))->isChecked())
        return QStringLiteral("web ") + text(form, QStringLiteral("txtURLAdress")) + QLatin1Char('|')
               + text(form, QStringLiteral("txtLinkDescription"));
    const QList<QTreeWidgetItem *> selected = control<TreeView>(form, QStringLiteral("trvTopics"))->selectedItems();
    return QStringLiteral("local ") + (selected.isEmpty() ? QString() : static_cast<TreeNode *>(selected.first())->Key());
}

// The options are tried in the order optBoth, optOnline, optPrint; the result is the object name
// of the first checked one, or "" when none is. fillImage clicks that same name back, so the text
// round-trips.
QString checkedOutput(QDialog &form)
{
    for (const QString &option : {QStringLiteral("optBoth"), QStringLiteral("optOnline"), QStringLiteral("optPrint")}) {
        if (control<QRadioButton>(form, option)->isChecked())
            return option;
    }
    return {};
}

// Five fields joined by '|': "image " plus the first selected file, the format, the scale, the
// description and the output option, e.g. "image a.png|PNG|50|Logo|optBoth".
QString imageShown(QDialog &form)
{
    const QList<QListWidgetItem *> selected = control<QListWidget>(form, QStringLiteral("filImages"))->selectedItems();
    return QStringList{QStringLiteral("image ") + (selected.isEmpty() ? QString() : selected.first()->text()),
                       control<QComboBox>(form, QStringLiteral("cmbFormat"))->currentText(), text(form, QStringLiteral("txtScale")),
                       text(form, QStringLiteral("txtDescription")), checkedOutput(form)}
        .join(QLatin1Char('|'));
}

QString shownBy(QDialog &form)
{
    if (form.objectName() == QLatin1String("frmLink"))
        return linkShown(form);
    if (form.objectName() == QLatin1String("frmImage"))
        return imageShown(form);
    // Any form that is neither frmLink nor frmImage is reported as "table" alone, without its
    // field values.
    return QStringLiteral("table");
}

void fillLink(QDialog &form, const QString &kind, const QStringList &values)
{
    // Any kind other than "web" is taken as a local link: optLocal is clicked and the tree's node
    // for the first value is made current. values.value gives "" for missing entries.
    if (kind == QLatin1String("web")) {
        click(form, QStringLiteral("optURL"));
        control<QLineEdit>(form, QStringLiteral("txtURLAdress"))->setText(values.value(0));
        control<QLineEdit>(form, QStringLiteral("txtLinkDescription"))->setText(values.value(1));
        return;
    }
    click(form, QStringLiteral("optLocal"));
    auto *tree = control<TreeView>(form, QStringLiteral("trvTopics"));
    tree->setCurrentItem(tree->node(values.value(0)));
}

// The values are file, format, scale, description and output option. A file name with no exact
// match leaves the list's selection as it was. The fifth value is clicked as a control name, so an
// empty or unknown one ends the run.
void fillImage(QDialog &form, const QStringList &values)
{
    auto *files = control<QListWidget>(form, QStringLiteral("filImages"));
    const QList<QListWidgetItem *> found = files->findItems(values.value(0), Qt::MatchExactly);
    if (!found.isEmpty())
        files->setCurrentItem(found.first());
    control<QComboBox>(form, QStringLiteral("cmbFormat"))->setCurrentText(values.value(1));
    control<QLineEdit>(form, QStringLiteral("txtScale"))->setText(values.value(2));
    control<QLineEdit>(form, QStringLiteral("txtDescription"))->setText(values.value(3));
    click(form, values.value(4));
}

// The header and border boxes are checked only by the exact text "1"; any other value, a missing
// one included, clears them.
void fillTable(QDialog &form, const QStringList &values)
{
    control<QLineEdit>(form, QStringLiteral("txtRows"))->setText(values.value(0));
    control<QLineEdit>(form, QStringLiteral("txtColumns"))->setText(values.value(1));
    control<QAbstractButton>(form, QStringLiteral("chkHeader"))->setChecked(values.value(2) == QLatin1String("1"));
    control<QAbstractButton>(form, QStringLiteral("chkBorder"))->setChecked(values.value(3) == QLatin1String("1"));
    control<QLineEdit>(form, QStringLiteral("txtDescription"))->setText(values.value(4));
}

} // namespace

ScriptedDialogs::FormScript answer(QString &shown, const QString &line)
{
    // shown is captured by reference and must outlive the dialog's appearance; line is copied into
    // the script.
    return [&shown, line](QDialog &form) {
        // This is read before any control changes, so shown holds what the dialog presented on
        // entry.
        shown = shownBy(form);
        if (line == QLatin1String("frame")) {
            // close() ends the dialog as its window frame does, with no button pressed.
            form.close();
            return;
        }
        if (line == QLatin1String("Cancel")) {
            click(form, QStringLiteral("cmdCancel"));
            return;
        }
        // The kind is the text before the first blank; the rest, split on '|', gives the values.
        // For example "table 3|2|1|0|Prices" gives kind "table" and the values 3, 2, 1, 0 and
        // Prices.
        const QString kind = line.section(QLatin1Char(' '), 0, 0);
        const QStringList values = line.section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
        if (kind == QLatin1String("image"))
            fillImage(form, values);
        else if (kind == QLatin1String("table"))
            fillTable(form, values);
        else
            fillLink(form, kind, values);
        // Each filled-in kind is confirmed the same way, after its controls are set.
        click(form, QStringLiteral("cmdInsert"));
    };
}

} // namespace ElementDialogs
