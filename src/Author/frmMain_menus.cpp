// The command surface of Author's main window: toolbars, the wiring of every
// menu item, the six enabling sets and the keyboard handler.
#include "Author/frmMain.h"

#include "Author/ShortcutKeys.h"
#include "platform/htmledit/ClipboardText.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/ToolbarButtons.h"
#include "services/HelpKey.h"

#include <QActionGroup>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>

namespace author {

namespace {

// In each entry the first string is the key that ToolbarButtons::key returns and the click
// handlers look up. "Save" here is handled apart in tlbCommon_ButtonClick.
const QList<ToolbarButtons::Button> CommonButtons{
    {QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("document-new")},
    {QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("document-open")},
    {QStringLiteral("Save"), QStringLiteral("Save Topic"), QStringLiteral("Save"), QStringLiteral("document-save")},
    {QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("edit-undo")},
    {QStringLiteral("Redo"), QStringLiteral("Redo"), QStringLiteral("Redo"), QStringLiteral("edit-redo")},
    {QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("edit-copy")},
    {QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("edit-paste")},
    {QStringLiteral("Cut"), QStringLiteral("Cut"), QStringLiteral("Cut"), QStringLiteral("edit-cut")},
    {QStringLiteral("Find"), QStringLiteral("Find"), QStringLiteral("Find"), QStringLiteral("edit-find")},
};

// The keys here must match those in tlbElements_ButtonClick's table: "ParaHeader" and "Sign" are
// matched by key, not by their shown texts. A key with no entry there makes its button do nothing.
const QList<ToolbarButtons::Button> ElementButtons{
    {QStringLiteral("Topic Title"), QStringLiteral("Topic Title"), QStringLiteral("Title"), QStringLiteral("document-properties")},
    {QStringLiteral("Paragraph"), QStringLiteral("Paragraph"), QStringLiteral("Para"), QStringLiteral("format-justify-fill")},
    {QStringLiteral("ParaHeader"), QStringLiteral("Paragraph Header"), QStringLiteral("Header"), QStringLiteral("text-x-generic")},
    {QStringLiteral("Note"), QStringLiteral("Note"), QStringLiteral("Note"), QStringLiteral("dialog-information")},
    {QStringLiteral("Sign"), QStringLiteral("Bold"), QStringLiteral("Bold"), QStringLiteral("format-text-bold")},
    {QStringLiteral("Bulleted List"), QStringLiteral("Bulleted List"), QStringLiteral("Bullets"), QStringLiteral("format-indent-more")},
    {QStringLiteral("Ordered List"), QStringLiteral("Numbered List"), QStringLiteral("Numbers"), QStringLiteral("format-indent-less")},
    {QStringLiteral("Link"), QStringLiteral("Link"), QStringLiteral("Link"), QStringLiteral("go-jump")},
    {QStringLiteral("Anchor"), QStringLiteral("Anchor"), QStringLiteral("Anchor"), QStringLiteral("bookmark-new")},
    {QStringLiteral("Image"), QStringLiteral("Image"), QStringLiteral("Image"), QStringLiteral("image-x-generic")},
    {QStringLiteral("Printed Output"), QStringLiteral("Printed Output"), QStringLiteral("Print"), QStringLiteral("document-print")},
    {QStringLiteral("Online Output"), QStringLiteral("Online Output"), QStringLiteral("Online"), QStringLiteral("applications-internet")},
    {QStringLiteral("Table"), QStringLiteral("Table"), QStringLiteral("Table"), QStringLiteral("x-office-spreadsheet")},
};

// The three alignments must come first: CreateToolbars groups the first three actions of tlbAlign.
// Reordering this list would group table buttons instead.
const QList<ToolbarButtons::Button> AlignButtons{
    {QStringLiteral("Align Left"), QStringLiteral("Align Left"), QStringLiteral("Left"), QStringLiteral("format-justify-left")},
    {QStringLiteral("Align Center"), QStringLiteral("Align Center"), QStringLiteral("Center"), QStringLiteral("format-justify-center")},
    {QStringLiteral("Align Right"), QStringLiteral("Align Right"), QStringLiteral("Right"), QStringLiteral("format-justify-right")},
    {QStringLiteral("Insert Row"), QStringLiteral("Insert Row"), QStringLiteral("+Row"), QStringLiteral("list-add")},
    {QStringLiteral("Delete Row"), QStringLiteral("Delete Row"), QStringLiteral("-Row"), QStringLiteral("list-remove")},
    {QStringLiteral("Insert Column"), QStringLiteral("Insert Column"), QStringLiteral("+Col"), QStringLiteral("list-add")},
    {QStringLiteral("Delete Column"), QStringLiteral("Delete Column"), QStringLiteral("-Col"), QStringLiteral("list-remove")},
};

// Sets one enabled state on every action in the list. All enabling in this file passes through
// here.
void switchItems(const QList<QAction *> &items, bool enabled)
{
    for (QAction *item : items)
        item->setEnabled(enabled);
}

} // namespace

void frmMain::CreateToolbars()
{
    // Each toolbar gets its buttons in list order, which the index-based grouping below depends
    // on.
    ToolbarButtons::add(*tlbCommon, CommonButtons);
    ToolbarButtons::add(*tlbElements, ElementButtons);
    ToolbarButtons::add(*tlbAlign, AlignButtons);
    // The three alignments are one group: pressing one releases the others.
    auto *alignment = new QActionGroup(tlbAlign);
    // None is pressed outside a table cell.
    alignment->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Takes the first three actions, which are the alignments only because AlignButtons lists them
    // first. Each is made checkable so the group can show which alignment is pressed.
    for (int i = 0; i < 3; ++i)
        alignment->addAction(tlbAlign->actions().at(i))->setCheckable(true);
    // Only a selection in a table cell switches the table buttons on.
    switchItems(tlbAlign->actions(), false);
}

void frmMain::ConnectCommands()
{
    // Every entry's handler takes no argument and returns nothing. Save and Exit are wired apart
    // below: mnuSave_Click returns a bool that ConfirmSaveTopic tests, and mnuExit_Click takes an
    // argument.
    const QList<std::pair<QAction *, void (frmMain::*)()>> items{
        {mnuNew, &frmMain::mnuNew_Click},
        {mnuOpen, &frmMain::mnuOpen_Click},
        {mnuUndo, &frmMain::mnuUndo_Click},
        {mnuRedo, &frmMain::mnuRedo_Click},
        {mnuCopy, &frmMain::mnuCopy_Click},
        {mnuPaste, &frmMain::mnuPaste_Click},
        {mnuCut, &frmMain::mnuCut_Click},
        {mnuFind, &frmMain::mnuFind_Click},
        {mnuSpelling, &frmMain::mnuSpelling_Click},
        {mnuSynonyms, &frmMain::mnuSynonyms_Click},
        {mnuAntonyms, &frmMain::mnuAntonyms_Click},
        {mnuVerify, &frmMain::mnuVerify_Click},
        {mnuOutput, &frmMain::mnuOutput_Click},
        {mnuBackup, &frmMain::mnuBackup_Click},
        {mnuExport, &frmMain::mnuExport_Click},
        {mnuImport, &frmMain::mnuImport_Click},
        {mnuUnlock, &frmMain::mnuUnlock_Click},
        {mnuNewLanguage, &frmMain::mnuNewLanguage_Click},
        {mnuContextHelp, &frmMain::mnuContextHelp_Click},
        {mnuOptions, &frmMain::mnuOptions_Click},
        {mnuContents, &frmMain::mnuContents_Click},
        {mnuAbout, &frmMain::mnuAbout_Click},
        {mnuInsertTopicBefore, &frmMain::mnuInsertTopicBefore_Click},
        {mnuInsertTopicAfter, &frmMain::mnuInsertTopicAfter_Click},
        {mnuDeleteTopic, &frmMain::mnuDeleteTopic_Click},
        {mnuComplete, &frmMain::mnuComplete_Click},
        {mnuIndex, &frmMain::mnuIndex_Click},
        {mnuInsertChapterBefore, &frmMain::mnuInsertChapterBefore_Click},
        {mnuInsertChapterAfter, &frmMain::mnuInsertChapterAfter_Click},
        {mnuInsertChapter, &frmMain::mnuInsertChapter_Click},
        {mnuInsertTopic, &frmMain::mnuInsertTopic_Click},
        {mnuDeleteChapter, &frmMain::mnuDeleteChapter_Click},
        {mnuChapterProperties, &frmMain::mnuChapterProperties_Click},
        {mnuInsertBook, &frmMain::mnuInsertBook_Click},
        {mnuInsertChapterToBook, &frmMain::mnuInsertChapterToBook_Click},
        {mnuDeleteBook, &frmMain::mnuDeleteBook_Click},
        {mnuBookProperties, &frmMain::mnuBookProperties_Click},
        {mnuUnlockProject, &frmMain::mnuUnlockProject_Click},
    };
    // Each item's trigger runs its handler through CommandGuard, the same guard the toolbars below
    // use.
    for (const auto &[item, handler] : items)
        CommandGuard::connect(item, this, handler);
    CommandGuard::connect(mnuSave, this, &frmMain::mnuSave_Click);
    // Exit is passed 0 and run through CommandGuard::run, because its handler does not fit the
    // no-argument member type above.
    connect(mnuExit, &QAction::triggered, this, [this] { CommandGuard::run(this, [this] { mnuExit_Click(0); }); });
    CommandGuard::connect(tlbCommon, this, &frmMain::tlbCommon_ButtonClick);
    CommandGuard::connect(tlbElements, this, &frmMain::tlbElements_ButtonClick);
    CommandGuard::connect(tlbAlign, this, &frmMain::tlbAlign_ButtonClick);
}

void frmMain::tlbCommon_ButtonClick(QAction *Button)
{
    // Built once, on the first click. Save is kept out because its handler returns bool and does
    // not fit this member-pointer type.
    static const QHash<QString, void (frmMain::*)()> commands{
        {QStringLiteral("New"), &frmMain::mnuNew_Click},   {QStringLiteral("Open"), &frmMain::mnuOpen_Click},
        {QStringLiteral("Undo"), &frmMain::mnuUndo_Click}, {QStringLiteral("Redo"), &frmMain::mnuRedo_Click},
        {QStringLiteral("Copy"), &frmMain::mnuCopy_Click}, {QStringLiteral("Paste"), &frmMain::mnuPaste_Click},
        {QStringLiteral("Cut"), &frmMain::mnuCut_Click},   {QStringLiteral("Find"), &frmMain::mnuFind_Click},
    };
    const QString key = ToolbarButtons::key(*Button);
    // Any key neither "Save" nor in the table, for example "Find" missing from the table, gets a
    // null member pointer and does nothing.
    if (key == QStringLiteral("Save"))
        mnuSave_Click();
    else if (const auto command = commands.value(key))
        (this->*command)();
}

// ---- enabling sets: the only code that switches commands ----

QList<QAction *> frmMain::EditingItems() const
{
    // The ten menu items that DisableEditing and EnableEditing switch together. Their toolbar
    // counterparts are switched through tlbCommon's actions.
    return {mnuSave, mnuUndo, mnuRedo, mnuCopy, mnuPaste, mnuCut, mnuFind, mnuSpelling, mnuSynonyms, mnuAntonyms};
}

void frmMain::DisableEditing()
{
    // All common buttons go off first and New and Open come back on next. Swapping the two steps
    // would leave New and Open off.
    switchItems(tlbCommon->actions(), false);
    switchItems({ToolbarButtons::find(*tlbCommon, QStringLiteral("New")),
                ToolbarButtons::find(*tlbCommon, QStringLiteral("Open"))},
               true);
    switchItems(EditingItems(), false);
    // Clearing these flags keeps later ShowPasteState and ShowSaveState calls from turning Paste
    // or Save back on until EnableEditing or EnableSave runs.
    EditingOn = false;
    SaveAvailable = false;
    // Every element button goes off and is unchecked, so no stale pressed state remains on a
    // disabled button.
    switchItems(tlbElements->actions(), false);
    // A switched-off button shows no state.
    for (QAction *button : tlbElements->actions())
        button->setChecked(false);
}

void frmMain::EnableEditing()
{
    // In a locked project (a non-empty lock ID) the call changes nothing, so whatever
    // DisableEditing left stays off.
    if (!CurrentProject.GetLockID().isEmpty())
        return;
    // Everything is switched on broadly first; the steps after it narrow Paste, Undo, Redo and
    // Save. Moving this line later would leave those four on.
    switchItems(tlbCommon->actions(), true);
    switchItems(EditingItems(), true);
    EditingOn = true;
    SaveAvailable = true;
    // Runs after EditingOn is set, since ShowPasteState reads it. Paste stays off when the
    // clipboard has no text.
    ShowPasteState();
    // Undo, Redo and the element buttons follow the page's passes: a page
    // just shown has nothing to undo and no caret.
    switchItems({mnuUndo, mnuRedo, ToolbarButtons::find(*tlbCommon, QStringLiteral("Undo")),
                 ToolbarButtons::find(*tlbCommon, QStringLiteral("Redo"))},
                false);
    // Save waits for a change: the page's own ones show at its next pass
    // (or ShowSaveState), so a page just shown costs no call to it.
    ShowSaveItem(TopicChanged || StateChanged);
    // The element buttons start unpressed until the page reports its caret state.
    ShowElementStates(ElementButtonStates::allOff());
}

// Undo and Redo are on while the page's undo stack holds a step to take.
void frmMain::ShowUndoStates()
{
    // Any status other than Available, for example one for an empty undo stack, switches the pair
    // off.
    const auto available = [this](int command) { return dEdit->queryStatus(command) == HtmlEditCommand::Available; };
    switchItems({mnuUndo, ToolbarButtons::find(*tlbCommon, QStringLiteral("Undo"))}, available(HtmlEditCommand::Undo));
    // The menu item and its toolbar button are always switched as one pair.
    switchItems({mnuRedo, ToolbarButtons::find(*tlbCommon, QStringLiteral("Redo"))}, available(HtmlEditCommand::Redo));
}

void frmMain::ShowPasteState()
{
    // Paste needs both editing on and text on the clipboard. Either one missing turns both the
    // menu item and the button off.
    switchItems({mnuPaste, ToolbarButtons::find(*tlbCommon, QStringLiteral("Paste"))}, EditingOn && ClipboardText::available());
}

void frmMain::EnableSave()
{
    // A locked project leaves SaveAvailable as it was, so Save cannot come on while the lock is
    // held.
    if (!CurrentProject.GetLockID().isEmpty())
        return;
    SaveAvailable = true;
    ShowSaveState();
}

void frmMain::ShowSaveState()
{
    // TopicHasChanges can ask the page through EditorChanged, and a page that does not answer
    // counts as changed. So with SaveAvailable set, Save then comes on.
    ShowSaveItem(SaveAvailable && TopicHasChanges());
}

void frmMain::ShowSaveItem(bool on)
{
    switchItems({mnuSave, ToolbarButtons::find(*tlbCommon, QStringLiteral("Save"))}, on);
}

void frmMain::EnableBrowsing()
{
    // This only switches on. ShowTopicMode calls DisableEditing first, so in browse mode only
    // Copy, Find, New and Open are left on.
    switchItems({mnuCopy, ToolbarButtons::find(*tlbCommon, QStringLiteral("Copy")), mnuFind,
                ToolbarButtons::find(*tlbCommon, QStringLiteral("Find"))},
               true);
}

void frmMain::DisableAll()
{
    // Project-wide items go off here; DisableEditing then turns off the editing set but switches
    // the New and Open toolbar buttons back on.
    switchItems({mnuContextHelp, mnuNewLanguage, mnuOutput, mnuVerify, mnuBackup, mnuExportImport->menuAction()}, false);
    DisableEditing();
}

void frmMain::EnableProject()
{
    // These items are on for any open project, locked or not.
    switchItems({mnuNew, mnuOutput, mnuVerify, mnuBackup, mnuExportImport->menuAction()}, true);
    const bool locked = !CurrentProject.GetLockID().isEmpty();
    // A set lock ID turns off Context Help, New Language and Export and turns on Import and
    // Unlock. Without a lock the reverse holds. FollowLock and ShowExport reach this after a lock
    // change.
    switchItems({mnuContextHelp, mnuNewLanguage, mnuExport}, !locked);
    switchItems({mnuImport, mnuUnlock}, locked);
}

// ---- the keyboard handler ----

void frmMain::WatchKeys()
{
    // The editor's page widget is made anew with each page, so the keys are
    // caught on their way through the application.
    qApp->installEventFilter(this);
    // Installed after the handler above, so F1 reaches the help first, also
    // where the handler holds every key back (image and table paragraphs).
    new HelpKey(ProgramProfile::author().title, this);
    // The editor's own key-down hook decides key presses in the page with pressed set to true. Its
    // cancel flag then drops the key.
    connect(dEdit, &HtmlEditControl::keyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers, bool *cancel) {
                *cancel = KeyWithheld(key, modifiers, true);
            });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the application, so it sees events of every object and must test
    // which object each one is for.
    const bool tree = watched == trvBook;
    const QEvent::Type type = event->type();
    // All drag events on the tree's viewport are taken here and never reach the tree. A failure in
    // TreeDragEvent is caught by CommandGuard::attempt.
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && watched == trvBook->viewport()) {
        CommandGuard::attempt([this, event] { TreeDragEvent(static_cast<QDropEvent *>(event)); });
        return true;
    }
    // Before a key press, its shortcut check reaches the focused control: the
    // handler decides there, ahead of the menus' shortcuts. The editor's key
    // presses come through its key-down hook.
    if (event->type() == QEvent::ShortcutOverride && (tree || watched == dEdit->inputTarget())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The shortcut check is decided with pressed set to false, and the decision is stored for
        // the key press that follows.
        if (KeyWithheld(key->key(), key->modifiers(), false)) {
            // Accepted, the key goes to the control instead of a shortcut, and is dropped there.
            event->accept();
            // Accepting a ShortcutOverride keeps a menu shortcut from firing for this key.
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && tree) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A withheld key press on the tree is stopped here, so the tree never acts on it.
        return KeyWithheld(key->key(), key->modifiers(), true);
    }
    // Any event not taken above goes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::KeyWithheld(int key, Qt::KeyboardModifiers modifiers, bool pressed)
{
    // A press that matches the stored decision for the same key and modifiers returns that
    // decision and clears it, without running the command again. For example, Ctrl+S in the tree
    // saves once at the shortcut check and its press only reuses the answer.
    if (pressed && m_decidedKey && m_decidedKey->key == key && m_decidedKey->modifiers == modifiers)
        return std::exchange(m_decidedKey, std::nullopt)->withheld;
    bool cancel = false;
    // A key whose command failed is withheld; the failure has been shown.
    if (!CommandGuard::attempt([&] { accShortcutContol_KeyDown(key, modifiers, cancel); }))
        cancel = true;
    // Only the shortcut-check pass stores a decision; a press always leaves nothing stored, so a
    // stale decision cannot match a later key.
    m_decidedKey = pressed ? std::nullopt : std::optional<DecidedKey>(DecidedKey{key, modifiers, cancel});
    return cancel;
}

void frmMain::accShortcutContol_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift, bool &Cancel)
{
    const ShortcutKeys::Decision decision = ShortcutKeys::decide(KeyCode, Shift);
    // Cancel takes the withheld decision before the command runs, so a command that throws still
    // leaves it set for KeyWithheld.
    Cancel = decision.withheld;
    switch (decision.command) {
    case ShortcutKeys::Command::None: break;
    case ShortcutKeys::Command::Bold: ToggleBold(); break;
    case ShortcutKeys::Command::Copy: mnuCopy_Click(); break;
    case ShortcutKeys::Command::Find: mnuFind_Click(); break;
    case ShortcutKeys::Command::Open: mnuOpen_Click(); break;
    case ShortcutKeys::Command::Save: mnuSave_Click(); break;
    case ShortcutKeys::Command::Paste: mnuPaste_Click(); break;
    case ShortcutKeys::Command::Cut: mnuCut_Click(); break;
    case ShortcutKeys::Command::Redo: mnuRedo_Click(); break;
    case ShortcutKeys::Command::Undo: mnuUndo_Click(); break;
    }
    // Keys without Ctrl also pass GuardElementKeys, which gets Cancel and may change the decision
    // for element paragraphs.
    if (!(Shift & Qt::ControlModifier))
        GuardElementKeys(KeyCode, Cancel);
}

} // namespace author
