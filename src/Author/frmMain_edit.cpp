// The Edit commands of Author's main window: copy, cut, paste, undo, redo,
// find and the bold toggle, on the editing control.
#include "Author/frmMain.h"

#include "Author/PageCommand.h"
#include "editor/ClipboardPaste.h"
#include "platform/htmledit/ClipboardText.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"

namespace author {

void frmMain::mnuCopy_Click()
{
    if (!mnuCopy->isEnabled())
        return;
    onPage([this] {
        dEdit->execCommand(HtmlEditCommand::Copy);
        CopiedText = ClipboardText::text();
        CopiedHTML = dEdit->selection().createRange().htmlText();
    });
}

void frmMain::mnuCut_Click()
{
    if (!mnuCut->isEnabled())
        return;
    onPage([this] {
        EditChecked([this] {
            CopiedHTML = dEdit->selection().createRange().htmlText();
            dEdit->execCommand(HtmlEditCommand::Cut);
            CopiedText = ClipboardText::text();
        });
    });
}

void frmMain::mnuPaste_Click()
{
    PasteClipboard();
}

// The items may not yet show an edit the page took since the last pass
// (a key typed just before): they are read from the page first.
void frmMain::mnuUndo_Click()
{
    ShowUndoStates();
    if (!mnuUndo->isEnabled())
        return;
    onPage([this] { dEdit->execCommand(HtmlEditCommand::Undo); });
    AfterUndo = true;
}

void frmMain::mnuRedo_Click()
{
    ShowUndoStates();
    if (mnuRedo->isEnabled())
        onPage([this] { dEdit->execCommand(HtmlEditCommand::Redo); });
}

void frmMain::mnuFind_Click()
{
    if (mnuFind->isEnabled())
        onPage([this] { dEdit->execCommand(HtmlEditCommand::Find); });
}

void frmMain::ToggleBold()
{
    onPage([this] {
        const int status = dEdit->queryStatus(HtmlEditCommand::Bold);
        if (status == HtmlEditCommand::Disabled || status == HtmlEditCommand::NotSupported)
            return;
        EditChecked([this, status] {
            dEdit->execCommand(status == HtmlEditCommand::Latched ? HtmlEditCommand::RemoveFormat : HtmlEditCommand::Bold);
        });
    });
}

void frmMain::PasteClipboard()
{
    if (!mnuPaste->isEnabled() || !ClipboardText::available())
        return;
    onPage([this] {
        EditChecked([this] {
            const ClipboardPaste::Outside clipboard{ClipboardText::text(), ClipboardText::listItems(ClipboardText::html())};
            ClipboardPaste(*dEdit, [this] { return CurrentProject.getNewAnchorID(); }).paste(clipboard, CopiedText, CopiedHTML);
        });
    });
}

// From another program only the dropped text comes in, or the items of its list.
// A drop needs no clipboard: only editing on.
void frmMain::DropText(const QString &Text, const QString &Html, HtmlEditControl::Drop Drop)
{
    if (!EditingOn)
        return;
    onPage([this, &Text, &Html, Drop] {
        EditChecked([this, &Text, &Html, Drop] {
            ClipboardPaste paste(*dEdit, [this] { return CurrentProject.getNewAnchorID(); });
            if (Drop == HtmlEditControl::Drop::Outside)
                paste.insertForeign({Text, ClipboardText::listItems(Html)});
            else
                paste.dropDragged(Text, Html, Drop == HtmlEditControl::Drop::Moved);
        });
    });
}

} // namespace author
