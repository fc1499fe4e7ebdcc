// The editor's display-changed pass in Author's main window: the selection
// analysis sets the element toolbar, the element label and the table toolbar,
// then the structure normaliser repairs the page around the selection; and
// the guard of image and table paragraphs against typing.
#include "Author/frmMain.h"

#include "editor/EditorSelection.h"
#include "editor/SelectionAnalysis.h"
#include "editor/TopicNormaliser.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/ToolbarButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

namespace author {

namespace {

bool isObjectParagraph(const HtmlNode *node)
{
    return EditorSelection::is(node, QStringLiteral("P"), QStringLiteral("image"))
           || EditorSelection::is(node, QStringLiteral("P"), QStringLiteral("table"));
}

} // namespace

void frmMain::ConnectEditor()
{
    // Only the buttons that show the state at the selection look pressed;
    // Link, Anchor, Image and Table only act.
    for (const QString &key : ElementButtonStates::stateKeys())
        ToolbarButtons::find(*tlbElements, key)->setCheckable(true);
    connect(dEdit, &HtmlEditControl::displayChanged, this, &frmMain::dEdit_DisplayChanged);
    connect(dEdit, &HtmlEditControl::pasteRequested, this, &frmMain::mnuPaste_Click);
    connect(dEdit, &HtmlEditControl::cutRequested, this, &frmMain::mnuCut_Click);
    connect(dEdit, &HtmlEditControl::showContextMenu, this, &frmMain::dEdit_ShowContextMenu);
    connect(dEdit, &HtmlEditControl::contextMenuAction, this, &frmMain::dEdit_ContextMenuAction);
    connect(dEdit, &HtmlEditControl::dropRequested, this, &frmMain::DropText);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &frmMain::ShowPasteState);
}

void frmMain::GetSelectedElement(HtmlNode *&Element)
{
    Element = EditorSelection(*dEdit).element();
}

void frmMain::SetElementButtons(const std::array<int, ElementButtonStates::ButtonCount> &States)
{
    const QStringList keys = ElementButtonStates::keys();
    for (int i = 0; i < ElementButtonStates::ButtonCount; ++i) {
        if (States[i] >= 0)
            ToolbarButtons::find(*tlbElements, keys[i])->setEnabled(States[i] > 0);
    }
}

// A page the user may not change gets no pass: a locked project, a topic
// shown read-only, the start page.
bool frmMain::TopicReadOnly() const
{
    return dEdit->browseMode() || !CurrentProject.GetLockID().isEmpty();
}

void frmMain::dEdit_DisplayChanged()
{
    if (dEdit->isBusy() || CurrentTopic.State() == QLatin1String("complete") || TopicReadOnly())
        return;
    ElementButtonStates states;
    const HtmlEditControl::Repairs repairs(*dEdit);
    try {
        SelectionAnalysis(*dEdit).run(states);
        ShowElementStates(states);
        TopicNormaliser(*dEdit).run(AfterUndo);
        CheckKeys();
    } catch (const HtmlDomError &) {
        // The pass ends quietly; what it decided so far is shown.
        ShowElementStates(states);
    }
    ShowUndoStates();
    ShowSaveState();
}

void frmMain::ShowElementStates(const ElementButtonStates &States)
{
    SetElementButtons(States.enabled);
    const QStringList keys = ElementButtonStates::keys();
    for (int i = 0; i < ElementButtonStates::ButtonCount; ++i) {
        if (States.pressed[i] >= 0)
            ToolbarButtons::find(*tlbElements, keys[i])->setChecked(States.pressed[i] > 0);
    }
    labActElement->setText(States.caption);
    const QList<QAction *> align = tlbAlign->actions();
    for (int i = 0; i < ElementButtonStates::AlignButtonCount; ++i) {
        if (States.alignEnabled[i] >= 0)
            align[i]->setEnabled(States.alignEnabled[i] > 0);
        // An alignment shows the cell's state only while the caret is in one.
        if (!align[i]->isEnabled())
            align[i]->setChecked(false);
    }
    if (States.alignPressed >= 0)
        align[States.alignPressed]->setChecked(true);
}

void frmMain::FixTablePartAfterList()
{
    try {
        TopicNormaliser(*dEdit).fixTablePartAfterList();
    } catch (const HtmlDomError &) {
    }
}

// In an image or table paragraph only the arrow keys pass; Delete removes the
// paragraph. Keys meant for the book tree are left to it.
void frmMain::GuardElementKeys(int KeyCode, bool &Cancel)
{
    static const QList<int> arrows{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    if (trvBook->hasFocus() || TopicReadOnly())
        return;
    HtmlNode *element = nullptr;
    try {
        GetSelectedElement(element);
        if (!element)
            return;
        const bool object = element->tagName() == QLatin1String("IMG") || element->tagName() == QLatin1String("TABLE");
        // The image or table selected whole is guarded as its paragraph is:
        // typing over it would leave a paragraph that cannot be saved.
        HtmlNode *paragraph = object ? element->parentNode() : element;
        const bool guarded = isObjectParagraph(paragraph);
        if (KeyCode == Qt::Key_Delete && (guarded || object)) {
            // An image or table outside its paragraph goes alone: its parent may be the body.
            const HtmlEditControl::Gesture gesture(*dEdit);
            (guarded ? paragraph : element)->removeNode(true);
            Cancel = true;
        } else if (guarded && !arrows.contains(KeyCode)) {
            Cancel = true;
        }
    } catch (const HtmlDomError &) {
    }
}

} // namespace author
