// The command surface of Translator's main window: the toolbar, the wiring
// of every menu item and control, the clipboard and undo commands, the keys
// of the target boxes, the pop-up menus of the target tree, the Lock
// command and the tab changes.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/ToolbarButtons.h"
#include "store/mCommon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace translator {

namespace {

// The value of a title's state attribute that marks the topic complete in the target language;
// GetTopicState is compared with it, and mnuComplete_Click writes it.
const QString Complete = QStringLiteral("complete");

// The toolbar's buttons in the order they are added. The first string of each entry is its key,
// which Button and tlbCommon_ButtonClick use to find and dispatch it.
const QList<ToolbarButtons::Button> CommonButtons{
    {QStringLiteral("ShowToC"), QStringLiteral("Hide ToC"), QStringLiteral("ToC"), QStringLiteral("format-indent-more")},
    {QStringLiteral("ShowEnglish"), QStringLiteral("Hide Original"), QStringLiteral("Original"), QStringLiteral("text-x-generic")},
    {QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("document-open")},
    {QStringLiteral("Save"), QStringLiteral("Save Topic"), QStringLiteral("Save"), QStringLiteral("document-save")},
    {QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("Copy"), QStringLiteral("edit-copy")},
    {QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("Paste"), QStringLiteral("edit-paste")},
    {QStringLiteral("Cut"), QStringLiteral("Cut"), QStringLiteral("Cut"), QStringLiteral("edit-cut")},
    {QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("Undo"), QStringLiteral("edit-undo")},
    {QStringLiteral("Redo"), QStringLiteral("Redo"), QStringLiteral("Redo"), QStringLiteral("edit-redo")},
    {QStringLiteral("Find"), QStringLiteral("Find"), QStringLiteral("Find"), QStringLiteral("edit-find")},
    {QStringLiteral("Bold"), QStringLiteral("Bold"), QStringLiteral("Bold"), QStringLiteral("format-text-bold")},
};

// A separator follows each of these buttons.
const QStringList SeparatorAfter{QStringLiteral("ShowEnglish"), QStringLiteral("Save"), QStringLiteral("Cut"),
                                 QStringLiteral("Redo"), QStringLiteral("Find"), QStringLiteral("Lang")};

using Command = void (frmMain::*)();

// The command of a Ctrl key in a target box, whatever other modifiers are held.
Command boxCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // Built once. Only these six keys have a command; value() gives a null member pointer for any
    // other key.
    static const QHash<int, Command> commands{
        {Qt::Key_C, &frmMain::mnuCopy_Click}, {Qt::Key_V, &frmMain::mnuPaste_Click},
        {Qt::Key_X, &frmMain::mnuCut_Click},  {Qt::Key_Z, &frmMain::mnuUndo_Click},
        {Qt::Key_Y, &frmMain::mnuRedo_Click}, {Qt::Key_B, &frmMain::MakeTextBold},
    };
    // Ctrl must be held, and other modifiers are ignored. For example, Ctrl+Shift+C gives
    // mnuCopy_Click, while a plain C or Alt+C gives null.
    return modifiers & Qt::ControlModifier ? commands.value(key) : nullptr;
}

} // namespace

// Finds the toolbar action with the given key through ToolbarButtons.
QAction *frmMain::Button(const QString &key) const
{
    return ToolbarButtons::find(*tlbCommon, key);
}

// The order matters: the buttons must exist before the language box is placed before Bold and the
// separators are placed by key. The checkable flags are set last.
void frmMain::CreateToolbar()
{
    ToolbarButtons::add(*tlbCommon, CommonButtons);
    // The language box stands in the place of the empty "Lang" button, before "Bold".
    QAction *lang = tlbCommon->insertWidget(Button(QStringLiteral("Bold")), cmbLangs);
    // Gives the box's action the key "Lang" that SeparatorAfter names, so a separator can follow
    // the language box too.
    lang->setObjectName(QStringLiteral("Lang"));
    for (const QString &key : SeparatorAfter) {
        // The action list is read again on each pass, because each inserted separator shifts the
        // positions of the actions after it.
        const QList<QAction *> buttons = tlbCommon->actions();
        // next is the position of the action after key. A key that ends the toolbar gets no
        // separator, since there is no action to insert it before.
        const qsizetype next = buttons.indexOf(Button(key)) + 1;
        if (next < buttons.size())
            tlbCommon->insertSeparator(buttons.at(next));
    }
    // The two pane buttons and Bold keep a pressed state. The pane buttons start pressed to match
    // ShowToC and ShowOriginal, which both start true.
    for (const char *key : {"ShowToC", "ShowEnglish", "Bold"})
        Button(QLatin1String(key))->setCheckable(true);
    Button(QStringLiteral("ShowToC"))->setChecked(true);
    Button(QStringLiteral("ShowEnglish"))->setChecked(true);
}

void frmMain::ConnectCommands()
{
    // Each menu item paired with its handler. The toolbar is connected separately below, with one
    // slot that receives the clicked action.
    const QList<std::pair<QAction *, void (frmMain::*)()>> items{
        {mnuOpen, &frmMain::mnuOpen_Click},
        {mnuSave, &frmMain::mnuSave_Click},
        {mnuExit, &frmMain::mnuExit_Click},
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
        {mnuCreateOutput, &frmMain::mnuCreateOutput_Click},
        {mnuExport, &frmMain::mnuExport_Click},
        {mnuImport, &frmMain::mnuImport_Click},
        {mnuSettings, &frmMain::mnuSettings_Click},
        {mnuContents, &frmMain::mnuContents_Click},
        {mnuAbout, &frmMain::mnuAbout_Click},
        {mnuBookProperties, &frmMain::mnuBookProperties_Click},
        {mnuChapterProperties, &frmMain::mnuChapterProperties_Click},
        {mnuComplete, &frmMain::mnuComplete_Click},
        {mnuTopicProperties, &frmMain::mnuTopicProperties_Click},
    };
    // Every menu command goes through CommandGuard rather than a plain connect.
    for (const auto &[item, handler] : items)
        CommandGuard::connect(item, this, handler);
    CommandGuard::connect(tlbCommon, this, &frmMain::tlbCommon_ButtonClick);
}

void frmMain::ConnectControls()
{
    CommandGuard::connect(cmbLangs, &QComboBox::activated, this, &frmMain::cmbLangs_Click);
    // The put-off language change is a command of its own: never inside a wait.
    CommandGuard::connect(&timChangeLang, &QTimer::timeout, this, &frmMain::timChangeLang_Timer);
    CommandGuard::connect(cmbPrevLangs, &QComboBox::activated, this, &frmMain::cmbPrevLangs_Click);
    CommandGuard::connect(trvEnglish, &QTreeWidget::itemClicked, this, &frmMain::trvEnglish_NodeClick);
    CommandGuard::connect(trvOther, &QTreeWidget::itemClicked, this, &frmMain::trvOther_NodeClick);
    // The filter watches the viewport because that is the widget that receives the tree's mouse
    // presses. eventFilter checks for this exact object.
    trvOther->viewport()->installEventFilter(this);
    // When a source or target box of the view takes the focus, the view is asked to reveal it. For
    // any focus change, Undo and Redo are recomputed, because their state follows the focused
    // target box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (auto *box = qobject_cast<TextBox *>(now); box && (View->SourceBoxes() + View->TargetBoxes()).contains(box))
            View->RevealBox(box);
        ShowChangeStates();
    });
    // The tabs and scroll bars are connected directly, not through CommandGuard like the commands
    // above.
    connect(tabBook, &QTabWidget::currentChanged, this, &frmMain::tabBook_Click);
    connect(tabEnglish, &QTabWidget::currentChanged, this, &frmMain::tabEnglish_Click);
    connect(tabOther, &QTabWidget::currentChanged, this, &frmMain::tabOther_Click);
    connect(scbMain, &QScrollBar::valueChanged, this, &frmMain::scbMain_Change);
    connect(scbPicture, &QScrollBar::valueChanged, this, &frmMain::scbPicture_Change);
}

void frmMain::ConnectTargetBox(TextBox *box)
{
    // The window filters the box's events so that its Ctrl shortcuts and Tab keys are handled in
    // eventFilter before the box sees them.
    box->installEventFilter(this);
    // Any edit marks the open topic changed. ShowChangeStates then turns Save on.
    connect(box, &QTextEdit::textChanged, this, [this] {
        TopicChanged = true;
        ShowChangeStates();
    });
    connect(box, &QTextEdit::undoAvailable, this, &frmMain::ShowChangeStates);
    connect(box, &QTextEdit::redoAvailable, this, &frmMain::ShowChangeStates);
    // The Bold button mirrors whether the box's current selection is bold.
    connect(box, &QTextEdit::selectionChanged, this,
            [this, box] { Button(QStringLiteral("Bold"))->setChecked(box->SelBold()); });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // This filter serves three kinds of objects: the central area, whose resize relays the panes;
    // the target tree's viewport, whose presses open pop-ups; and the target boxes.
    if (watched == centralArea && event->type() == QEvent::Resize) {
        Form_Resize();
    } else if (watched == trvOther->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The press is not consumed; it falls through to the base filter, so the tree still
        // handles it normally.
        trvOther_MouseDown(mouse->button(), mouse->position().toPoint());
    } else if (const qsizetype index = View->TargetControls.indexOf(qobject_cast<QWidget *>(watched)); index >= 0) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting ShortcutOverride makes Qt deliver the key to the box as a KeyPress instead of
        // firing the matching menu shortcut.
        if (event->type() == QEvent::ShortcutOverride && boxCommand(key->key(), key->modifiers())) {
            // The menus' shortcuts give way: the key press runs the command.
            event->accept();
            return true;
        }
        // Ctrl+Tab and Ctrl+Shift+Tab are left to the default handling.
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & Qt::ControlModifier)) {
            // Tab and Shift+Tab walk the target boxes; past the last or the
            // first the focus leaves the pane as usual.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            TextBox *next = View->NextTargetBox(static_cast<TextBox *>(watched), forward);
            if (next)
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The key is consumed only when the focus moved. At the last or first box, returning
            // false passes the key on.
            return next != nullptr;
        }
        // Any other key press in a target box is offered to the box's commands.
        if (event->type() == QEvent::KeyPress) {
            bool consumed = false;
            rtfOther_KeyDown(int(index), key->key(), key->modifiers(), consumed);
            return consumed;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The box's index is unused. Only the key and modifiers choose the command.
void frmMain::rtfOther_KeyDown(int index, int KeyCode, Qt::KeyboardModifiers Shift, bool &consumed)
{
    Q_UNUSED(index);
    const Command command = boxCommand(KeyCode, Shift);
    // consumed is true exactly when a command runs. For example, Ctrl+B runs MakeTextBold and is
    // consumed, while Ctrl+Q is passed on to the box.
    consumed = command != nullptr;
    if (command)
        (this->*command)();
}

// The pane buttons map to the toggles and Bold maps to MakeTextBold; the other buttons run the
// same handlers as their menu items.
void frmMain::tlbCommon_ButtonClick(QAction *Button)
{
    static const QHash<QString, void (frmMain::*)()> commands{
        {QStringLiteral("ShowToC"), &frmMain::ToggleToC}, {QStringLiteral("ShowEnglish"), &frmMain::ToggleOriginal},
        {QStringLiteral("Open"), &frmMain::mnuOpen_Click}, {QStringLiteral("Save"), &frmMain::mnuSave_Click},
        {QStringLiteral("Copy"), &frmMain::mnuCopy_Click}, {QStringLiteral("Paste"), &frmMain::mnuPaste_Click},
        {QStringLiteral("Cut"), &frmMain::mnuCut_Click},   {QStringLiteral("Undo"), &frmMain::mnuUndo_Click},
        {QStringLiteral("Redo"), &frmMain::mnuRedo_Click}, {QStringLiteral("Find"), &frmMain::mnuFind_Click},
        {QStringLiteral("Bold"), &frmMain::MakeTextBold},
    };
    // A key without a command, such as the language box's, gives a null member pointer and does
    // nothing.
    if (const auto command = commands.value(ToolbarButtons::key(*Button)))
        (this->*command)();
}

// ---- clipboard and undo: the focused control's own ----

void frmMain::SendToFocused(const char *slot)
{
    // Does nothing without a focused widget. It also does nothing when the focused widget has no
    // slot of that name, because invokeMethod then fails.
    if (QWidget *focused = QApplication::focusWidget())
        QMetaObject::invokeMethod(focused, slot);
}

// The previews are checked first, because the focus rests on a widget inside a preview, not on the
// preview itself.
void frmMain::mnuCopy_Click()
{
    QWidget *focused = QApplication::focusWidget();
    // Only the first preview that holds the focus copies; the command then ends without reaching
    // the focused widget's own copy slot.
    for (HtmlEditControl *preview : {htmlEnglish, htmlOther, htmlThird}) {
        if (focused && preview->isAncestorOf(focused)) {
            try {
                preview->execCommand(HtmlEditCommand::Copy);
            } catch (const HtmlDomError &) {
                // A preview without a page has nothing to copy.
            }
            return;
        }
    }
    // Outside the previews, the focused control's own copy slot is used.
    SendToFocused("copy");
}

void frmMain::mnuPaste_Click()
{
    SendToFocused("paste");
}

void frmMain::mnuCut_Click()
{
    SendToFocused("cut");
}

void frmMain::mnuUndo_Click()
{
    SendToFocused("undo");
}

void frmMain::mnuRedo_Click()
{
    SendToFocused("redo");
}

void frmMain::mnuSave_Click()
{
    // Saves the open topic with no language given.
    SaveTopic({});
}

void frmMain::mnuFind_Click()
{
    FindText();
}

void frmMain::mnuSpelling_Click()
{
    SpellCheck();
}

void frmMain::mnuSynonyms_Click()
{
    ShowSynonyms();
}

void frmMain::mnuAntonyms_Click()
{
    ShowAntonyms();
}

// ---- the target tree: node clicks and pop-up menus ----

// A node the files followed before the command took out shows nothing.
void frmMain::trvEnglish_NodeClick(QTreeWidgetItem *Node)
{
    // The static_cast relies on every item of the trees being a TreeNode.
    if (Node->treeWidget() == trvEnglish)
        clickOnTopic(static_cast<TreeNode *>(Node));
}

void frmMain::trvOther_NodeClick(QTreeWidgetItem *Node)
{
    if (Node->treeWidget() == trvOther)
        clickOnTopic(static_cast<TreeNode *>(Node));
}

void frmMain::ShowPopup(QMenu *menu, const QPoint &position)
{
    dialogs().popupMenu(*menu, trvOther->viewport()->mapToGlobal(position));
}

void frmMain::trvOther_MouseDown(Qt::MouseButton Button, const QPoint &position)
{
    // A press on empty space does nothing and leaves PopupNode as it was.
    auto *node = static_cast<TreeNode *>(trvOther->itemAt(position));
    if (!node)
        return;
    // PopupNode is set for a press with any button, not only a right press; the chapter title
    // command later acts on PopupNode.
    PopupNode = node;
    if (Button != Qt::RightButton)
        return;
    // A book, chapter or subchapter node becomes the current item before its pop-up shows.
    if (node->Tag == QLatin1String("book")) {
        trvOther->setCurrentItem(node);
        ShowPopup(mnuBook, position);
    } else if (node->Tag == QLatin1String("chapter") || node->Tag == QLatin1String("subchapter")) {
        trvOther->setCurrentItem(node);
        ShowPopup(mnuChapter, position);
    } else if (node->Tag == QLatin1String("topic")) {
        // A topic is opened first, which may ask the save question. The menu is then set for
        // whichever topic is open after that.
        clickOnTopic(node);
        SetTopicMenu();
        ShowPopup(mnuTopic, position);
    }
}

// The items act on the open topic, which is the clicked one unless the save
// question was cancelled; without an open topic they have nothing to act on.
void frmMain::SetTopicMenu()
{
    // With no open topic, id is empty, so Topic Properties is off.
    const QString id = GetTopicID();
    const bool complete = GetTopicState() == Complete;
    mnuComplete->setChecked(complete);
    mnuTopicProperties->setEnabled(!id.isEmpty() && !complete);
    const TreeNode *source = NodeByKey(*trvEnglish, id);
    const bool sourceComplete =
        source && source->Image() != ProgramProfile::translator().treePictures.topicUncomplete;
    // Complete is also off when the target language is the main language,
    // mCommon::CurrentLanguage.
    mnuComplete->setEnabled(sourceComplete && GetTargetLang() != mCommon::CurrentLanguage);
}

void frmMain::SetTopicPictures(TreeNode *node, bool complete)
{
    // A null node, such as a topic missing from the tree, is skipped.
    if (!node)
        return;
    const ProgramProfile::TreePictures &pictures = ProgramProfile::translator().treePictures;
    node->setImage(complete ? pictures.topicComplete : pictures.topicUncomplete);
    node->setSelectedImage(complete ? pictures.topicCompleteSelected : pictures.topicUncompleteSelected);
}

void frmMain::ShowStoredTitle(const QString &language)
{
    TreeNode *node = NodeByKey(*trvOther, GetTopicID());
    const XmlNode title = TopicTitle(language);
    // Only the target language's title is shown, and only when both the node and that title exist.
    if (!node || title.isNull() || language != GetTargetLang())
        return;
    node->setText(title.text());
    SetTopicPictures(node, GetTopicState() == Complete);
    // The node now shows the stored title, so there is no earlier title left to restore.
    TitleBeforeChange.clear();
}

void frmMain::mnuComplete_Click()
{
    const QString id = GetTopicID();
    if (id.isEmpty())
        return;
    // The flag flips on each click, so two clicks restore StateChanged to false and leave Save as
    // it was.
    StateChanged = !StateChanged;
    // lock is read before the state attribute is rewritten. For example, an "uncomplete" topic
    // gives lock true: its boxes are locked, editing goes off, browsing stays on, and its titles
    // become "complete".
    const bool lock = GetTopicState() != Complete;
    mnuComplete->setChecked(lock);
    SetTopicPictures(NodeByKey(*trvOther, id), lock);
    LockBoxes(lock);
    if (lock) {
        DisableEditing();
        EnableBrowsing();
        // Save is offered only while the flipped state differs from the stored one.
        if (StateChanged)
            EnableSave();
    } else {
        EnableEditing();
    }
    const QString state = lock ? Complete : QStringLiteral("uncomplete");
    const QString language = GetTargetLang();
    // Every title of the root in the target language takes the new state, not only the last one,
    // which TopicTitle reads.
    for (XmlNode child : TopicDocument.documentElement().childNodes()) {
        if (child.nodeType() == XmlNode::Element && child.localName() == QLatin1String("title")
            && child.getAttribute(QStringLiteral("lang")) == language)
            child.setAttribute(QStringLiteral("state"), state);
    }
    // The status bar then reads the state just written.
    UpdateStatus();
}

void frmMain::mnuBookProperties_Click()
{
    TranslateBookTitle();
}

void frmMain::mnuChapterProperties_Click()
{
    TranslateChapterTitle();
}

void frmMain::mnuTopicProperties_Click()
{
    TranslateTopicTitle();
}

// ---- tabs and scroll bars ----

void frmMain::tabBook_Click(int Tab)
{
    // Nothing happens without an open project, or while the table of contents is hidden.
    if (!ProjectIsOpen() || !ShowToC)
        return;
    // Tab 1 is the target tree. It is built on its first showing and takes the expansion of the
    // main tree. Going back copies the expansion the other way.
    if (Tab == 1) {
        EnsureTargetToC();
        SyncExpanded(true);
        trvOther->setFocus();
    } else {
        SyncExpanded(false);
        trvEnglish->setFocus();
    }
    UpdateStatus();
}

// The reference preview is blanked while another tab is shown: it shows
// the open topic again when its tab comes up.
void frmMain::tabEnglish_Click(int Tab)
{
    // Tab 2 is the reference preview. It is redrawn only when a topic is open and a preview
    // language is chosen.
    if (Tab == 2 && !GetTopicID().isEmpty() && !cmbPrevLangs->currentText().isEmpty())
        cmbPrevLangs_Click();
}

void frmMain::tabOther_Click(int Tab)
{
    // Only the target preview tab, and only with an open topic.
    if (Tab != 1 || GetTopicID().isEmpty())
        return;
    // An editable topic is previewed with its boxes' edits.
    if (GetTopicState() != Complete) {
        // The scroll positions are kept so the boxes come back at the same place after StoreBoxes
        // shows the topic again.
        View->SavedScroll = scbMain->value();
        View->SavedPictureScroll = scbPicture->value();
        // The two flags are saved before storing and restored afterwards, so that storing the
        // boxes just for the preview neither marks the topic changed nor alters the state flag.
        const bool topicChanged = TopicChanged;
        const bool stateChanged = StateChanged;
        StoreBoxes();
        TopicChanged = topicChanged;
        StateChanged = stateChanged;
        ShowChangeStates();
    }
    ShowPreview(GetTargetLang(), htmlOther);
}

void frmMain::scbMain_Change()
{
    // Each step of the scroll bar moves the boxes by 500 units. For example, a value of 3 arranges
    // them at offset -1500.
    ArrangeBoxes(-(scbMain->value() * 500));
}

void frmMain::scbPicture_Change()
{
    // The pictures move by the same 500 units per step, independently of the text boxes.
    ShiftPictures(-(scbPicture->value() * 500));
}

} // namespace translator
