#pragma once

#include "ui_frmMain.h"

#include "editor/ElementButtonStates.h"
#include "platform/ui/CommandCheck.h"
#include "platform/ui/SpareTree.h"
#include "editor/WordTool.h"
#include "store/ElementNow.h"
#include "store/ProjectWatch.h"
#include "store/cChapter.h"
#include "store/StoredTopic.h"
#include "store/TitlesNow.h"
#include "store/TopicLanguage.h"
#include "store/WorkFile.h"
#include "store/cProject.h"
#include "store/cTopic.h"

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class StagedRewrite;

class cConfigFile;
class cSAXTreeBuilder;
class cSAXFileChange;
class HtmlNode;
class QDropEvent;
class QFrame;
class QLabel;
class QMenu;
class TreeNode;
class VellumorError;
class XmlDocument;
class cXMLDoc;

namespace author {

// The main window of Author: the book tree on the left, the topic editor on
// the right, two rows of toolbars above them and a status bar below.
// Its members are kept in files by concern: frmMain.cpp (start-up, layout,
// shutdown), frmMain_menus.cpp (commands, enabling, keys), frmMain_project.cpp
// (opening and closing projects), frmMain_launchers.cpp (dialogs and the save
// question), frmMain_tree.cpp (the book tree), frmMain_editor.cpp (the editor
// half), frmMain_edit.cpp (the Edit commands),
// frmMain_words.cpp (spelling, synonyms, antonyms), frmMain_selection.cpp (the
// display-changed pass), frmMain_elements.cpp (the element and table toolbars),
// frmMain_contextmenu.cpp (the editor's context menu), frmMain_output.cpp (Create Output),
// frmMain_topics.cpp (the topic commands), frmMain_save.cpp (saving a topic),
// frmMain_editcheck.cpp (the command boundary), frmMain_chapters.cpp (chapter commands), frmMain_retitle.cpp (titles and book properties),
// frmMain_book.cpp (new and deleted books), frmMain_dragdrop.cpp (drag and
// drop in the book tree), frmMain_follow.cpp (other programs' changes).
class frmMain : public QMainWindow, private Ui::frmMain, public CommandCheck
{
    Q_OBJECT
public:
    // Runs Form_Load; commandLine holds the program's arguments after its name.
    // A project it names opens from the event loop, once the window can show.
    explicit frmMain(const QStringList &commandLine = {}, QWidget *parent = nullptr);
    // True until the project of the command line has been opened or refused.
    bool StartPending() const { return m_startPending; }

    // ---- start-up, layout and shutdown (frmMain.cpp) ----

    // Panel 1 "Ready", panel 2 "State" without picture, panel 3 "Last Change".
    void ResetStatusBar();

    // ---- projects (frmMain_project.cpp) ----

    // Opens the project file; an empty path does nothing. A failure leaves
    // no project open and the window in its empty state.
    void OpenProject(const QString &path);
    // Clears the in-use marker of the open project, empties tree and editor.
    void CloseProject();
    // After the user's Yes: removes the export lock the project file has
    // now (the question names it) and opens the project again.
    void UnlockProject();
    bool ProjectIsOpen() const { return m_projectOpen; }

    // ---- other programs' changes (frmMain_follow.cpp) ----

    // Before each command the window follows the files.
    void beforeCommand() override;
    // Shows what other programs changed in the project's files since the
    // window read them: the project file read again, the book tree brought
    // up to the book's files (TreeFollow), the menus and the shown topic to
    // the export lock. The shown topic stays; one another program deleted is
    // told of, and stays in the tree while its changes are on the page; the
    // page is never replaced while it holds changes.
    void FollowFiles();

    // ---- dialog launchers and the save question (frmMain_launchers.cpp) ----

    // Offers to save a changed topic; cancel is set when the caller must stop
    // (the user cancelled, or the save did not happen).
    void ConfirmSaveTopic(bool &cancel);
    // Whether the page changed; a page that does not answer counts as changed,
    // after the user has been told.
    bool EditorChanged();
    // The save question before a dialog opens; false when it must not.
    bool TopicKeptForDialog();
    void ShowOptions();
    // The output dialog over the open project, after the save question (frmMain_output.cpp).
    void ShowOutput();
    // The context-help mapping window over the open project; the shown topic
    // is not offered for saving first, and nothing is read back.
    void ShowContextHelp();
    // The verification reports of the open project, after the save question.
    void ShowVerify();
    // Add New Language over the open project; no save question.
    void ShowNewLanguage();
    // The archive dialog over the open project's files, after the save question.
    void ShowBackup();
    // The export after the save question; the project is then opened again,
    // so the window follows its lock.
    void ShowExport();
    // Import Language into the locked project, after the save question.
    void ShowImport();

    // ---- command enabling and keys (frmMain_menus.cpp) ----

    void DisableEditing();
    void EnableEditing();
    void EnableSave();
    // Save on while the shown topic holds a change to save, off otherwise:
    // a topic just shown has none.
    void ShowSaveState();
    void ShowSaveItem(bool on);
    void EnableBrowsing();
    void DisableAll();
    void EnableProject();
    // A key pressed in the book tree or the editor, before the control and the
    // menu shortcuts see it; Cancel withholds it from both.
    void accShortcutContol_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift, bool &Cancel);

    // ---- book tree (frmMain_tree.cpp) ----

    // Fills trvBook from the open project's book file; false after a parse
    // error that the user has been shown.
    bool BuildBookTree();
    // Removes every node; no topic, chapter or drag source is left pointing at one.
    void ClearTree();
    // Selects node; a topic node is shown, after the save question, unless
    // it is the one shown. A failure to show it is reported ("Error!").
    // read: the topic as the command that shows it read or wrote it in its
    // own pass over the chapter file, which is then not read again.
    void clickOnTopic(TreeNode *node, const std::optional<StoredTopic> &read = {});
    // The element cutElement ("topic" or "subchapter") with the identifier
    // topicID, cut out of chapterFile; for a topic, CurrentTopic then
    // describes it (its node kept). Raises VellumorError when the file does
    // not parse or lacks the element.
    QString GetTopic(const QString &topicID, const QString &chapterFile, const QString &cutElement);
    // Loads the topic of node into the editor and makes it the current topic.
    // Raises VellumorError; the previous topic then stays shown, unless its
    // page was already replaced: then no topic is shown. read: as for clickOnTopic.
    void ShowTopic(TreeNode *node, const std::optional<StoredTopic> &read = {});

    // ---- topic commands (frmMain_topics.cpp, frmMain_save.cpp) ----

    // Saves (1), deletes (2) the shown topic, inserts a topic before (3) or
    // after (4) it, or as the last child of the current chapter (5); with a
    // fragment (drag and drop) that element is inserted without a dialog.
    // True when the chapter file was rewritten; otherwise the user was told
    // why (or cancelled) and nothing has changed.
    bool TopicCommand(qint32 command, const QString &fragment = {}, const QString &fragmentTitle = {},
                      const QString &fragmentId = {});

    // ---- drag and drop in the book tree (frmMain_dragdrop.cpp) ----

    // A drag from the tree over x, y of its viewport: the node there is
    // selected when the dragged node (DragNode) may be dropped on it.
    void trvBook_OLEDragOver(int x, int y);
    // A drop at x, y: DragNode moves to the place the node there gives, in
    // the files first and then in the tree; a refused or failed move leaves both.
    void trvBook_OLEDragDrop(int x, int y);

    // ---- editor half (frmMain_editor.cpp) ----

    // A fresh, empty page carrying the editing style sheet; counts as unchanged.
    void ClearEditor();
    // Shows the title and block of the current language of the topic in
    // topicDocument, read-only when browse (by default as the editor is). A
    // topic that cannot be shown whole is shown read-only, after a message,
    // and TopicShownPartly is set.
    void XmlToEditor(const XmlDocument &topicDocument);
    void XmlToEditor(const XmlDocument &topicDocument, bool browse);
    // The editor page of the topic, built apart from the editor.
    QString TopicPage(const XmlDocument &topicDocument);
    // The page becomes the editor's, editable unless browse, and is saved
    // to the editor's temporary file, in one call to the editor; while the
    // editor's page loads, it waits for the load and is not waited for.
    void ShowEditorPage(const QString &page, bool browse);
    static QString EditorTempFile();
    // Sets result to the topic XML of the page. False (result empty) when the
    // page could not be converted whole; the user has been told and the topic
    // must not be saved.
    bool EditorToXml(QString &result);
    // Saves the page's text to the editor's temporary file, which marks the
    // page unchanged.
    void SaveEditorToTemp(const HtmlEditControl::PageText &Page);
    // The editor's base URL becomes the project folder.
    void SetEditorBaseFolder();
    // The page text of ClearEditor with these colours ("#" and RRGGBB), holding body.
    static QString EmptyEditorPage(const QString &anchorColor, const QString &onlineColor, const QString &printColor,
                                   const QString &body = {});

    // ---- the command boundary (frmMain_editcheck.cpp) ----

    // Runs an editing command, drop or paste on the page; when it leaves a
    // topic that Save would refuse (and Save took it before), the page goes
    // back to where it was, undo history included, and the user is told why.
    void EditChecked(const std::function<void()> &Edit);
    // After a command: back to the state kept before it, and the user told
    // why, when the page would not save.
    void KeepSaveable(int State);
    // The same for the keys the page took since it was last checked.
    void CheckKeys();
    // The message Save would refuse the shown page with; empty when it saves.
    QString SaveRefusal();
    // The page converted into xmlDoc as Save converts it; why it could not
    // be converted whole (xmlDoc must then not be used), or empty.
    QString ConvertPage(cXMLDoc &xmlDoc);

    // ---- editing commands (frmMain_edit.cpp) ----

    // Bold at the editor's selection (Ctrl+B); off removes every character format there.
    void ToggleBold();
    // Pastes the clipboard's text while Paste is enabled: text of other
    // programs as escaped text, the editor's own copy as its HTML.
    void PasteClipboard();

    // ---- the display-changed pass and the key guard (frmMain_selection.cpp) ----

    // The element at the editor's selection, or nullptr.
    void GetSelectedElement(HtmlNode *&Element);
    // Per element button, in the order of ElementButtonStates::Button:
    // above 0 enables it, 0 disables it, below 0 leaves it.
    void SetElementButtons(const std::array<int, ElementButtonStates::ButtonCount> &States);
    // The selection analysis, then the structure normaliser.
    void dEdit_DisplayChanged();
    // Joins a table paragraph that a note or list command split in two.
    void FixTablePartAfterList();

    // ---- word tools (frmMain_words.cpp) ----

    // The spelling check of the selected text, or else of the whole page.
    void SpellCheck();
    // The selected word looked up; the word chosen replaces it.
    void ShowSynonyms();
    void ShowAntonyms();

    // ---- topic commands (frmMain_index.cpp) ----

    // The Index command of the topic pop-up menu: the shown topic's index
    // keywords in frmIndex. After OK the new fragment is the topic's, and a
    // fragment that differs marks the topic changed.
    void EditTopicIndex();

    // ---- fields of the window ----

    cProject CurrentProject;
    cChapter CurrentChapter;
    cTopic CurrentTopic;
    // "#" followed by the settings file's RRGGBB.
    QString AnchorColor;
    QString OnlineColor;
    QString PrintColor;
    // The shown topic's index keywords changed and are not saved.
    bool TopicChanged = false;
    // The shown topic's lock was toggled an odd number of times since it was shown or saved.
    bool StateChanged = false;
    // The last save marked the editing page saved (SaveEditorToTemp).
    bool m_pageMarkedSaved = false;
    // Topic > Index was chosen; its dialog opens once the pop-up has closed.
    bool IndexRequested = false;
    // The node last pressed with the left button.
    TreeNode *DragNode = nullptr;
    bool AfterUndo = false;
    // The editing set is switched on.
    bool EditingOn = false;
    // Whether Save may run (editing on, or the lock toggled on a read-only
    // topic); its item is on only while there is also a change to save.
    bool SaveAvailable = false;
    QString CopiedText;
    QString CopiedHTML;
    // The shown topic had elements that could not be shown: it is read-only
    // and is not saved.
    bool TopicShownPartly = false;

    // The editor half's tests drive the control directly.
    using Ui::frmMain::dEdit;

public slots:
    // File
    void mnuNew_Click();
    void mnuOpen_Click();
    // True when the shown topic was saved.
    bool mnuSave_Click();
    void mnuExit_Click(int Index);
    // Edit
    void mnuUndo_Click();
    void mnuRedo_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuCut_Click();
    void mnuFind_Click();
    void mnuSpelling_Click();
    void mnuSynonyms_Click();
    void mnuAntonyms_Click();
    // Tools
    void mnuVerify_Click();
    void mnuOutput_Click();
    void mnuBackup_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void mnuUnlock_Click();
    void mnuNewLanguage_Click();
    void mnuContextHelp_Click();
    void mnuOptions_Click();
    // Help
    void mnuContents_Click();
    // A mouse press on the book tree, at x, y of its viewport.
    void trvBook_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    void mnuAbout_Click();
    // Topic pop-up
    void mnuInsertTopicBefore_Click();
    void mnuInsertTopicAfter_Click();
    void mnuDeleteTopic_Click();
    void mnuComplete_Click();
    void mnuIndex_Click();
    // Chapter pop-up
    void mnuInsertChapterBefore_Click();
    void mnuInsertChapterAfter_Click();
    void mnuInsertChapter_Click();
    void mnuInsertTopic_Click();
    void mnuDeleteChapter_Click();
    void mnuChapterProperties_Click();
    // Book pop-ups
    void mnuInsertBook_Click();
    void mnuInsertChapterToBook_Click();
    void mnuDeleteBook_Click();
    void mnuBookProperties_Click();
    void mnuUnlockProject_Click();
    // Toolbars, by the clicked button's key
    void tlbCommon_ButtonClick(QAction *Button);
    void tlbElements_ButtonClick(QAction *Button);
    void tlbAlign_ButtonClick(QAction *Button);
    // Editor context menu: its items before it shows, the item chosen.
    void dEdit_ShowContextMenu(const QPoint &Position);
    void dEdit_ContextMenuAction(int Index);

protected:
    // Form_QueryUnload: the closing question; a cancel keeps the window.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load(const QStringList &commandLine);
    void Form_Resize();
    // False when the user cancelled closing or the topic could not be saved;
    // otherwise the project is closed.
    bool Form_QueryUnload();
    // The empty state: read-only start page, empty tree, every project command off.
    void ShowStartPage();
    // An open that failed after the load: the project is closed again.
    void AbandonOpen();
    // "Vellumor Author - ", the project file and the current language.
    void ShowProjectCaption();
    // The project is read-only while exported: the lock's stamp and comment, then more.
    void TellLocked(const QString &more = {});
    // "#" and each stored colour, for the editing style sheet.
    void ReadColors(const cConfigFile &settings);

    // frmMain_follow.cpp
    void WatchProjectFiles();
    // The project file at path is followed from now, as it is counting as read.
    void FollowProject(const QString &path);
    // Whether the shown topic holds changes not saved (a page that does not
    // answer counts as changed).
    bool TopicHasChanges();
    // The book tree brought up to what the follow read: the chapters read
    // built anew, the others kept as shown.
    void FollowBook(const ProjectWatch::Read &read);
    // kept: the chapters of built standing for the shown ones as they are (TreeFollow).
    void FollowTree(TreeView &built, const QSet<QString> &kept);
    // node, the shown topic that built lacks, stays: in built under the
    // nearest node above it that built has.
    void KeepNode(TreeView &built, const TreeNode *node);
    // The shown topic's node after the tree followed: its unsaved lock, the
    // status bar, the chapter file its save goes to.
    void FollowShownTopic(TreeNode *node);
    // Once another topic is shown, a deleted one kept leaves the tree.
    void LeaveKeptTopic();
    // The menus, the tree and the shown topic follow the export lock; with
    // changesDropped, the shown topic's changes, which the user declined to
    // save, go.
    void FollowLock(bool changesDropped = false);
    // The topic of node shown again from its file; a failure is told.
    void ShowTopicAgain(TreeNode *node);
    // The page read-only or not, and the commands, as the lock and the topic's state say.
    void ShowTopicMode();

    // frmMain_menus.cpp
    void CreateToolbars();
    void ConnectCommands();
    void WatchKeys();
    // A key decided once: at the shortcut check before the key press, or at
    // the press when no check came first.
    bool KeyWithheld(int key, Qt::KeyboardModifiers modifiers, bool pressed);
    QList<QAction *> EditingItems() const;

    // frmMain_words.cpp
    void ShowThesaurus(WordTool Kind);

    // frmMain_elements.cpp: the table toolbar's command of that key.
    void AlignOrTableCommand(const QString &key);

    // frmMain_tree.cpp
    void ConnectTree();
    void ShowPopup(QMenu *menu, int x, int y);
    // The chapter file of the top-level chapter that is node or holds it,
    // found by the chapter's identifier (its node's Key); raises
    // StoreError::Refused when the project has no such chapter or its file is gone.
    QString ChapterFile(TreeNode *node) const;
    // Raises StoreError::Refused when chapterFile no longer holds node's
    // element (a topic, subchapter or top-level chapter) under the title
    // the tree shows, or, with mustBeEmpty, when the element holds a topic
    // or subchapter; StoreError::ParseErrorShown when the file does not
    // parse. A command calls it under the lock of its change.
    // The refusal says what another program did: deleted it, moved it to
    // another chapter, retitled it.
    void CheckInFile(TreeNode *node, const QString &chapterFile, bool mustBeEmpty);
    // The project file joins change, read again under its lock. A project
    // the files show exported is refused (StoreError::Refused): its book
    // stays as it was exported; the window shows the lock after the command.
    void JoinUnlocked(StagedRewrite &change);
    // The element a node stands for in its chapter file: "topic",
    // "subchapter", or the file's root "chapter".
    static QString ElementName(const TreeNode *node);
    // Raises StoreError::Refused, taken with what another program did, when
    // an element right inside parent's (a chapter or subchapter, or the
    // book's chapters) other than the one of identifier except bears title
    // in any letter case, as the files have it now. Every title check of a
    // command is this one, under the lock of its change, which holds
    // parent's file: the files decide, never the tree.
    void CheckTitleFree(TreeNode *parent, const QString &title, const QString &except, const QString &taken);
    // The same among parent's titles as read now.
    void CheckTitleFreeAmong(const TreeNode *parent, const QList<TitlesNow::Title> &titles, const QString &title,
                             const QString &except, const QString &taken);
    // What is read of node's element, by its chapter file's read or by the
    // pass of a rewrite (cSAXChapterFilter::Observer).
    static ElementNow ElementOf(TreeNode *node);
    // CheckInFile's checks, on what now read.
    void CheckElement(const ElementNow &now, TreeNode *node, bool mustBeEmpty);
    // The same after the pass of a rewrite that observed now, staged as
    // staged: a pass that failed read nothing to check.
    void CheckStaged(WorkFile::Result staged, const ElementNow &now, TreeNode *node, bool mustBeEmpty);
    // The element as stored, cut now; raises VellumorError after a parse
    // error or when the file does not hold it.
    static QString CutStored(StoredTopic &stored);
    // The element's text as stored read it; raises VellumorError when the file did not hold it.
    static QString Found(const StoredTopic &stored);
    // A descriptor of the topic whose XML text is xml (node not set).
    static cTopic Described(const QString &id, const QString &xml);
    // Empty page, read-only, no topic current, editing off.
    void ShowNoTopic();
    // The node that takes over from node when it goes: its previous sibling,
    // else its next one, else its parent.
    static TreeNode *Successor(TreeNode *node);
    // Whether node is ancestor or lies below it.
    static bool Holds(const TreeNode *ancestor, const TreeNode *node);
    // Removes node with its subtree after its element left the files; its
    // successor is clicked (successorRead: as read for clickOnTopic). A
    // shown topic inside it is no longer shown.
    void RemoveNode(TreeNode *node, const std::optional<StoredTopic> &successorRead = {});
    void ShowTopicState();

    // frmMain_topics.cpp, shared by the structure commands
    // False, after the message, when the project file's file system is full.
    bool FreeSpaceLeft();
    void ShowCommandError(const VellumorError &error);
    // A failure's message, its reason on the lines after it.
    static void ShowFailure(const QString &message, const std::exception &error, int style);
    // The title dialog offering title, with the given captions (empty: the
    // dialog's own); false when cancelled. title receives the confirmed text.
    bool AskTitle(QString &title, const QString &caption = {}, const QString &description = {},
                  const QString &button = {});
    // Cuts filter's element (node's) from the chapter file in one rewrite,
    // once the file shows it there under its title, and empty unless it is
    // a topic; then removes node from the tree. The topic that takes over is
    // shown as that rewrite read it.
    bool RemoveFromChapterFile(const QString &chapterFile, cSAXFileChange &filter, TreeNode *node);
    // Stages filter's insertion of the element titled title (identifier id)
    // beside or into relative into change, and commits it. Its one pass over
    // the chapter file also reads what the insertion is decided from, under
    // the change's locks: relative there under its title, and no other
    // element inside parent (relative's parent, or relative itself) titled
    // so (else StoreError::Refused, taken for the message, and nothing changes).
    bool InsertIntoChapterFile(StagedRewrite &change, const QString &chapterFile, cSAXFileChange &filter,
                               TreeNode *relative, TreeNode *parent, const QString &title, const QString &id,
                               const QString &taken);
    bool DeleteShownTopic(const QString &chapterFile);
    bool InsertTopic(qint32 command, const QString &fragment, const QString &fragmentTitle, const QString &fragmentId);
    // The tree node of a topic inserted by command, selected.
    TreeNode *AddTopicNode(qint32 command, const QString &id, const QString &title);
    // True when the rewrite replaced the file; otherwise the user is told.
    bool Rewritten(WorkFile::Result result, const WorkFile &work, const QString &file = QStringLiteral("chapter file"));
    // The same for a file staged into a change of several files.
    bool Staged(WorkFile::Result result, const StagedRewrite &change, const QString &file = QStringLiteral("chapter file"));
    // True when the change was committed; otherwise the user is told that
    // file (the one the change is about) was not rewritten.
    bool Committed(StagedRewrite &change, const QString &file = QStringLiteral("project"));
    // That file was left as it was: what was to be changed is not in it, or
    // it could not be written (reason, when known).
    void TellUnchanged(bool notFound, const QString &reason, const QString &file);
    void SetTopicPictures(TreeNode *node, bool complete);

    // frmMain_chapters.cpp
    // Deletes (6) the current chapter, inserts one before (7), after (8) it
    // or into it (9), or inserts the fragment of a subchapter; true when the
    // files were changed.
    bool ChapterCommand(qint32 command, const QString &fragment = {}, const QString &title = {},
                        const QString &id = {});
    bool DeleteSubchapter();
    bool InsertSubchapter(qint32 command, const QString &fragment, const QString &fragmentTitle,
                          const QString &fragmentId);
    TreeNode *AddChapterNode(qint32 command, TreeNode *relative, const QString &id, const QString &title);
    // A chapter node (pictures 1 and 2, Tag "chapter"), not selected.
    TreeNode *NewChapterNode(TreeNode *relative, TreeView::Relationship relationship, const QString &id,
                             const QString &title);
    // False, after a message, when the project holds as many chapters as it can.
    bool CheckChapterRoom();
    bool InsertBookChapter(qint32 command);
    bool DeleteBookChapter();
    // A plain file of the project folder itself, which a command may delete.
    bool IsPlainProjectFile(const QString &path) const;

    // frmMain_dragdrop.cpp
    // What a drop of one node on another does.
    enum class DropMove {
        None,
        TopicInto,          // a topic becomes the chapter's last child
        TopicBefore,        // a topic goes before a topic
        SubchapterBeforeTopic,
        SubchapterBefore,   // before a subchapter
        SubchapterInto,     // last child of a top-level chapter
        ChapterBefore,      // a top-level chapter before another in the book
    };
    static DropMove MoveOf(const TreeNode *source, const TreeNode *target);
    // A drag or drop event on the tree's viewport; only drags from the tree
    // itself are taken. Always true: the view never handles drops itself.
    bool TreeDragEvent(QDropEvent *event);
    void MoveTopic(TreeNode *source, TreeNode *target, DropMove move);
    void MoveSubchapter(TreeNode *source, TreeNode *target, DropMove move);
    void MoveBookChapter(TreeNode *source, TreeNode *target);
    // Where a node dropped on target goes: target itself or target's parent.
    static TreeNode *Destination(const TreeNode *source, TreeNode *target);
    // Raises StoreError::Refused when a title at the destination, as the
    // files have it now, is the one source would bring.
    void CheckTitleAtDestination(TreeNode *source, TreeNode *target);
    // Cuts source's element (a topic or subchapter) from its chapter file
    // and inserts it, as the file holds it then, by the structure command
    // insert at target's element, both files in one commit, under the
    // change's locks; false after a message, with no file changed. Raises
    // StoreError::Refused when the files show source, target or the titles
    // at the destination otherwise than the tree.
    bool MoveInFiles(TreeNode *source, qint32 insert, TreeNode *target);
    // Copies first and its following siblings, with all below them, as the
    // last children of newParent; each copied node's key gets the suffix "old".
    void CopyNodeSubtree(TreeNode *first, TreeNode *newParent);
    // A topic node placed by relationship to relative, with the given pictures.
    TreeNode *AddTopicNodeLike(TreeNode *relative, TreeView::Relationship relationship, const QString &key,
                               const QString &title, int image, int selectedImage);
    // The tree's part of a chapter's move: a copy of source with all below
    // it takes its place by relationship to target, and source goes. The
    // moved chapter is the current chapter; shown is shown and selected
    // again, or no topic when it lay inside the moved chapter.
    void MoveChapterNode(TreeNode *source, TreeNode *target, TreeView::Relationship relationship, TreeNode *shown,
                         bool shownInside);

    // frmMain_book.cpp
    // A new project from frmBook's values, shown with its book node; a
    // failure is told and leaves the empty state, with nothing written.
    void CreateBook();
    // The files of the empty book that was open, and the folders Insert
    // Book made for it (BookRemoval), after the project is closed.
    void DeleteBook();

    // frmMain_retitle.cpp
    void RenameSubchapter();
    void RetitleBookChapter();
    void EditBookProperties();
    // The current language's title of the subchapter (action 10) or of the
    // top-level chapter (11, whose entry of the chapter list takes the title
    // in the same change) of node becomes title, once its file shows it
    // under the title the tree shows and no sibling there bears title
    // (else taken, with the reason, is raised); false after a message.
    bool RetitleIn(TreeNode *node, qint32 action, const QString &title, const QString &taken);

    // frmMain_save.cpp
    bool SaveShownTopic(const QString &chapterFile);
    // The page's topic, stamped and validated, into validated; false after
    // a refusal message.
    bool TopicToSave(const QString &stamp, QString &title, XmlDocument &validated);
    // The title heading's text with its text nodes joined; false after the
    // refusal message when the page starts with no title.
    bool TakeTitle(QString &title);
    // merged: the topic as its chapter file holds it now, with the current
    // language's title and block of editorTopic in place. Where that part
    // changed in the file since the topic was shown, the writer chose (Cancel
    // and TakeTheirs leave merged as the file holds it); raises VellumorError.
    TopicLanguage::Choice MergedTopic(const XmlDocument &editorTopic, XmlDocument &merged);
    // The refusal of a topic that does not validate (document, its validation).
    static QString ValidationMessage(const QString &topic, const XmlDocument &document);

    // frmMain_edit.cpp
    // Dropped text, at the selection: another program's as text; text
    // dragged within the page as the editor's own copy.
    void DropText(const QString &Text, const QString &Html, HtmlEditControl::Drop Drop);
    // frmMain_selection.cpp
    void ConnectEditor();
    bool TopicReadOnly() const;
    void ShowElementStates(const ElementButtonStates &States);
    // Undo and Redo as the page's undo stack holds steps.
    void ShowUndoStates();
    // Paste, while editing is on, as the clipboard holds something to paste.
    void ShowPasteState();
    // Rules of the keyboard handler for image and table paragraphs.
    void GuardElementKeys(int KeyCode, bool &Cancel);

    // The shown topic as its chapter file stores it.
    StoredTopic m_storedTopic;
    ProjectWatch m_watch;
    // Nodes the tree took out when it last followed the files; deleted the next time.
    std::vector<std::unique_ptr<TreeNode>> m_goneNodes;
    // What a follow builds of the book before the tree takes it over.
    SpareTree m_spareTree;
    // The identifier of the shown topic that another program deleted while
    // its changes were on the page; "" when there is none.
    QString m_keptTopic;
    // The identifier of the shown topic whose deletion by another program a
    // command's refusal has told; the follow that takes it away does not
    // tell it again.
    QString m_toldDeleted;
    // The export lock the window shows: a command that read the project file
    // may have read another one first.
    QString m_lockShown;
    QFrame *picActElement = nullptr;
    QLabel *labActElement = nullptr;
    bool m_projectOpen = false;
    bool m_startPending = false;
    struct DecidedKey
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool withheld = false;
    };
    std::optional<DecidedKey> m_decidedKey;
};

} // namespace author
