// The six enabling sets of Translator's main window: the only code that
// switches its commands on and off.
#include "Translator/frmMain.h"

namespace translator {

namespace {

void switchItems(const QList<QAction *> &items, bool enabled)
{
    for (QAction *item : items)
        item->setEnabled(enabled);
}

} // namespace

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

void frmMain::DisableAll()
{
    switchItems(ProjectItems(), false);
    cmbLangs->setEnabled(false);
    DisableEditing();
}

void frmMain::EnableProject()
{
    switchItems(ProjectItems(), true);
    cmbLangs->setEnabled(true);
}

void frmMain::DisableEditing()
{
    switchItems(EditingItems(), false);
}

void frmMain::EnableEditing()
{
    switchItems(EditingItems(), true);
}

void frmMain::EnableSave()
{
    switchItems({mnuSave, Button(QStringLiteral("Save"))}, true);
}

void frmMain::EnableBrowsing()
{
    switchItems({mnuCopy, Button(QStringLiteral("Copy")), mnuFind, Button(QStringLiteral("Find"))}, true);
}

} // namespace translator
