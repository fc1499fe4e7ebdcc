// The six enabling sets of Translator's main window: the only code that
// switches its commands on and off.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"

#include <QApplication>
#include <QTextDocument>

namespace translator {

namespace {

// Sets every action in the list to the same enabled state; an empty list changes nothing.
void switchItems(const QList<QAction *> &items, bool enabled)
{
    for (QAction *item : items)
        item->setEnabled(enabled);
}

} // namespace

// Builds a new list on each call: the editing menu commands plus the toolbar buttons that Button
// finds by key, so the menu item and its button are always switched together.
QList<QAction *> frmMain::EditingItems() const
{
    QList<QAction *> items{mnuSave, mnuUndo, mnuRedo, mnuCopy, mnuPaste, mnuCut, mnuFind, mnuSpelling, mnuSynonyms,
                           mnuAntonyms};
    for (const char *key : {"Save", "Copy", "Paste", "Cut", "Undo", "Redo", "Find", "Bold"})
        items << Button(QLatin1String(key));
    return items;
}

QList<QAction *> frmMain::ProjectItems() const
{
    return {mnuCreateOutput, mnuVerify, mnuExport};
}

// DisableEditing also clears EditingOn, so a later ShowChangeStates leaves the editing commands
// off.
void frmMain::DisableAll()
{
    switchItems(ProjectItems(), false);
    cmbLangs->setEnabled(false);
    DisableEditing();
}

// Turns on only the project commands and the target language box; the editing commands keep
// whatever state they had.
void frmMain::EnableProject()
{
    switchItems(ProjectItems(), true);
    cmbLangs->setEnabled(true);
}

void frmMain::DisableEditing()
{
    switchItems(EditingItems(), false);
    EditingOn = false;
}

void frmMain::EnableEditing()
{
    // Everything is switched on first, then ShowChangeStates turns Save, Undo and Redo back off
    // where nothing is saved or there is nothing to undo.
    switchItems(EditingItems(), true);
    EditingOn = true;
    ShowChangeStates();
}

void frmMain::ShowChangeStates()
{
    // With editing off, Save, Undo and Redo stay as DisableEditing left them.
    if (!EditingOn)
        return;
    switchItems({mnuSave, Button(QStringLiteral("Save"))}, TopicChanged || StateChanged);
    auto *box = qobject_cast<TextBox *>(QApplication::focusWidget());
    // Undo and Redo follow only a focused TextBox that is one of the view's target boxes; any
    // other focus, or none, gives a null document and turns both off.
    const QTextDocument *steps = box && View->TargetBoxes().contains(box) ? box->document() : nullptr;
    switchItems({mnuUndo, Button(QStringLiteral("Undo"))}, steps && steps->isUndoAvailable());
    switchItems({mnuRedo, Button(QStringLiteral("Redo"))}, steps && steps->isRedoAvailable());
}

// EnableSave and EnableBrowsing leave EditingOn unchanged.
void frmMain::EnableSave()
{
    switchItems({mnuSave, Button(QStringLiteral("Save"))}, true);
}

void frmMain::EnableBrowsing()
{
    switchItems({mnuCopy, Button(QStringLiteral("Copy")), mnuFind, Button(QStringLiteral("Find"))}, true);
}

} // namespace translator
