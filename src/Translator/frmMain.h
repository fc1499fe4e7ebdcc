#pragma once

#include "Translator/ui_frmMain.h"

#include "Translator/TextTree.h"
#include "Translator/cXMLTopic.h"
#include "platform/ui/CommandCheck.h"
#include "platform/ui/SpareTree.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "store/ProjectWatch.h"
#include "store/StoredTopic.h"
#include "store/TitlesNow.h"
#include "store/TopicLanguage.h"
#include "store/cProject.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TextBox;
class cSAXTreeBuilder;
class cTreeView;
class TreeNode;

namespace translator {

class BilingualView;
class BoxWordTools;
class PaneHandle;
class PaneLayout;
class TopicPreviews;

// The main window of Translator: the two tables of contents, the source pane
// and the target pane side by side under a toolbar, a status bar below.
// Its members are kept in files by concern: frmMain.cpp (start-up, layout,
// shutdown), frmMain_commands.cpp (menus, toolbar, keys of the
// target boxes, pop-ups, Lock, tabs), frmMain_enabling.cpp (the six enabling
// sets), frmMain_project.cpp (opening and closing projects, the languages,
// the save question), frmMain_trees.cpp (the two tables of contents),
// frmMain_target.cpp (the target language and the status bar),
// frmMain_launchers.cpp (dialogs of the Tools and Help menus),
// frmMain_view.cpp (the bilingual view, bold, find, word tools, previews),
// frmMain_topic.cpp (choosing, opening, preparing and storing the topic),
// frmMain_save.cpp (saving the topic into its chapter file),
// frmMain_titles.cpp (topic, chapter, subchapter and book titles in the
// target language), frmMain_follow.cpp (other programs' changes).
class frmMain : public QMainWindow, private Ui::frmMain, public CommandCheck
{
    Q_OBJECT
public:
    // Runs Form_Load; commandLine holds the program's arguments after its name.
    // A project it names opens from the event loop, once the window can show.
    explicit frmMain(const QStringList &commandLine = {}, QWidget *parent = nullptr);
    ~frmMain() override;
    // True until the project of the command line has been opened or refused.
    bool StartPending() const { return m_startPending; }

    // What the callers of the save question do with the open topic afterwards.
    enum class TopicAfterQuestion {
        Left,     // another topic, another project or the end of the program follows
        StaysOpen // the topic stays on view (a change of language, a launcher)
    };

    // ---- start-up, layout and shutdown (frmMain.cpp) ----

    void Form_Resize();
    // The pane rectangles for the window's present size and switches.
    PaneLayout CurrentLayout() const;

    // ---- projects (frmMain_project.cpp) ----

    void OpenProjectDialog(const QString &initialFolder);
    // Opens the project file; an empty path does nothing. A failure after
    // the load leaves no project open and the window in its empty state.
    void OpenProject(const QString &path);
    void CloseProject();
    // True from a successful open to the next close.
    bool ProjectIsOpen() const { return !CurrentProject->GetProjectFile().isEmpty(); }
    // Offers to save a changed topic in language (an empty one becomes the
    // target language and is handed back). cancel is set when the caller
    // must stop: the user cancelled, or the topic could not be saved.
    void ConfirmSaveTopic(QString &language, bool &cancel,
                          TopicAfterQuestion after = TopicAfterQuestion::Left);
    // Lists languages, the project's, in both boxes and
    // chooses the target language and the preview's.
    void FillLanguages(const QStringList &languages);
    // The item of the language boxes for the language abbreviation.
    QString LanguageItem(const QString &abbreviation) const;
    void SetPreviewBase();
    void ToggleToC();
    void ToggleOriginal();
    void ShowHelp();

    // ---- other programs' changes (frmMain_follow.cpp) ----

    // Before each command the window follows the files.
    void beforeCommand() override;
    // Shows what other programs changed in the project's files since the
    // window read them: the languages, and both tables of contents brought
    // up to the book's files (TreeFollow), the selection and the open topic
    // kept. An open topic another program deleted is told of; one without
    // changes is then closed, one with changes stays for the user to copy
    // them. The boxes are never replaced while they hold changes.
    void FollowFiles();

    // ---- enabling sets (frmMain_enabling.cpp) ----

    void DisableAll();
    void EnableProject();
    void DisableEditing();
    // The editing commands on; Save, Undo and Redo as ShowChangeStates says.
    void EnableEditing();
    void EnableSave();
    void EnableBrowsing();
    // While editing is on, Save is on only when the topic holds a change to
    // save, Undo and Redo only when the focused target box has a step to take.
    void ShowChangeStates();

    // ---- tables of contents (frmMain_trees.cpp) ----

    // False when the book file could not be read whole (the user has been told).
    bool BuildBookTree(const QString &language, bool target);
    // The opening's build: both tables of contents, the target tree in
    // target, from one read of the book. False as for BuildBookTree.
    bool BuildBookTrees(const QString &target);
    // A tree to fill and the language of its titles.
    struct TreeFill
    {
        TreeView *tree;
        QString language;
    };
    // Fills each tree with the book's nodes titled in its language, all from
    // one read of the book; false when it could not be read whole (the user
    // has been told).
    bool FillTrees(const QList<TreeFill> &fills);
    // filler and builder set to fill tree with the nodes titled in language,
    // shown with pictures.
    static void PrepareFill(cTreeView &filler, cSAXTreeBuilder &builder, TreeView &tree, const QString &language,
                            const QList<QIcon> &pictures);
    void EnsureTargetToC();
    void SyncExpanded(bool toTarget);
    // The node of the tree with the key; null when there is none.
    static TreeNode *NodeByKey(const TreeView &tree, const QString &key);
    // Every node in the order it was added (the root first).
    static QList<TreeNode *> NodesInOrder(const TreeView &tree);

    // ---- target language and status (frmMain_target.cpp) ----

    QString GetTargetLang() const;
    QString GetTargetLangName() const;
    // The language of the reference preview, as cmbPrevLangs shows it ("" when none).
    QString PreviewLanguage() const;
    QString GetTopicID() const;
    QString GetTopicState() const;
    void ChangeTargetLanguage();
    void SetStatus(const QString &text1, const QString &state, const QString &text3);
    void UpdateStatus();
    // The root's title element in language (the last of several); null when none.
    XmlNode TopicTitle(const QString &language) const;

    // ---- launchers (frmMain_launchers.cpp) ----

    // The save question before a command on the whole project; false when
    // the command must not go on.
    bool TopicKeptForLauncher();

    void ShowOutput();
    void ShowVerify();
    void ShowBackup();
    void ShowImport();

    // ---- commands (frmMain_commands.cpp) ----

    // The target boxes made for a topic pass here: edits mark the topic
    // changed, the selection sets the Bold button, and the shortcut keys of
    // the target boxes are caught before the box sees them.
    void ConnectTargetBox(TextBox *box);
    // A Ctrl key pressed in target box index; consumed when it ran a command.
    void rtfOther_KeyDown(int index, int KeyCode, Qt::KeyboardModifiers Shift, bool &consumed);
    // The pop-up menus of the target tree: a mouse press on it.
    void trvOther_MouseDown(Qt::MouseButton Button, const QPoint &position);
    // The Topic pop-up's items set for the open topic.
    void SetTopicMenu();

    // ---- the open topic (frmMain_topic.cpp, frmMain_save.cpp) ----

    // Shows the topic of the node; kind is "topic".
    void clickOnTopic(TreeNode *node);
    void OpenTopic(TreeNode *node, const QString &kind);
    // Reads the open topic again from its chapter file and shows it.
    void ReloadTopic();
    // Completes the topic in the target language and shows it in the boxes;
    // a topic that cannot be completed is not shown at all.
    void PrepareTopic();
    // True when the open topic's part in the language (its titles and block)
    // was written to its chapter file, or replaced by the part another
    // program saved there meanwhile, as the user chose.
    bool SaveTopic(const QString &language);
    // Puts the language's part of the open topic into the topic as its
    // chapter file holds it now, asking where another program changed that
    // part since it was read; Cancel and TakeTheirs write nothing, and
    // neither does Unchanged, where the file holds that part already (the
    // title's stamp aside). Raises VellumorError.
    TopicLanguage::Choice WriteTopic(const QString &language);
    // The open topic's titles in the language, and their stamps set in order.
    QList<XmlNode> TitlesIn(const QString &language) const;
    void StampTitles(const QString &language, const QStringList &stamps);
    // Raises StoreError::Refused when the open topic's title in language,
    // changed by the title dialog, is borne by a topic or subchapter beside
    // it as its chapter file has it now.
    void CheckRetitleNow(const QString &language);
    // The topic to write: the language's part of the open topic put into
    // now, the topic as its file holds it (read: as the window started from it).
    XmlNode MergedTopic(XmlDocument &now, const XmlNode &read, const QString &language);
    // After a save, the open topic takes the other languages' parts as the
    // file holds them (written), so the next save starts from those.
    void TakeOtherParts(const XmlNode &written, const QString &language);
    // Redraws what the window shows of the parts taken whose title or block
    // text changed: the main language's title, boxes and preview, and the
    // reference preview.
    void ShowTakenParts(const QStringList &retitled, const QStringList &rewritten);
    // The topic nodes show the open topic's main title.
    void ShowMainTitle();
    // The topic node shows the language's title and state of the open topic.
    void ShowStoredTitle(const QString &language);
    static void SetTopicPictures(TreeNode *node, bool complete);
    // Writes the target boxes into the topic and shows it again; false,
    // with the topic unchanged, when a box could not be stored.
    bool StoreBoxes();
    // Prepares the topic again, the panes kept at their scroll positions and
    // the focused target box with its cursor.
    void ShowTopicAgain();

    // ---- procedures of the editing view (frmMain_view.cpp) ----

    void ClearBoxes();
    void LockBoxes(bool locked);
    void ShowPreview(const QString &language, HtmlEditControl *preview);
    void ShowMessagePage(const QString &message, HtmlEditControl *preview);
    void ArrangeBoxes(int offset);
    void ShiftPictures(int offset);
    void SetVerticalScroll();
    void SetHorizontalScroll();
    void MakeTextBold();
    void FindText();
    void SpellCheck();
    void ShowSynonyms();
    void ShowAntonyms();

    // ---- titles in the target language (frmMain_titles.cpp) ----

    // The open topic's title, in TopicDocument until the topic is saved.
    void TranslateTopicTitle();
    // PopupNode's chapter or subchapter title, written to its chapter file at once.
    void TranslateChapterTitle();
    // The book's title, written to the book file at once.
    void TranslateBookTitle();
    // A title of language for the open topic, which has none in it.
    void AddTopicTitle(const QString &language, const QString &title);

    // ---- fields of the window ----

    bool ShowToC = true;
    bool ShowOriginal = true;
    // The table of contents' width (twips) as the user dragged it; kept
    // from one run to the next.
    int TocWidth;
    bool TopicChanged = false;
    bool StateChanged = false;
    // Whether the editing commands are on (EnableEditing).
    bool EditingOn = false;
    TreeNode *PopupNode = nullptr;
    std::unique_ptr<cProject> CurrentProject;
    QString TargetLanguage;
    XmlDocument TopicDocument;
    QHash<QString, XmlNode> TextNodeMap;
    QString TitleBeforeChange;
    // The topic had no title in the target language then: its node showed
    // another language's title, which TitleBeforeChange holds.
    bool UntitledBeforeChange = false;
    // The two text panes as pairs of controls (SourceControls,
    // TargetControls, LayoutTop, WidestPicture and the saved scroll
    // positions are its fields) and the three previews.
    std::unique_ptr<BilingualView> View;
    std::unique_ptr<TopicPreviews> Previews;
    // The text trees of the open topic in the main and the target language.
    TextTree trvTextEnglish;
    TextTree trvTextOther;
    // The language trvOther was last built for.
    QString TargetTreeLanguage;
    QTimer timChangeLang;
    PaneHandle *tocHandle;


public slots:
    // File
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuExit_Click();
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
    void mnuCreateOutput_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void mnuSettings_Click();
    // Help
    void mnuContents_Click();
    void mnuAbout_Click();
    // Pop-ups of the target tree
    void mnuBookProperties_Click();
    void mnuChapterProperties_Click();
    void mnuComplete_Click();
    void mnuTopicProperties_Click();
    // Toolbar, by the clicked button's key
    void tlbCommon_ButtonClick(QAction *Button);
    // Controls
    void cmbLangs_Click();
    void timChangeLang_Timer();
    void cmbPrevLangs_Click();
    void trvEnglish_NodeClick(QTreeWidgetItem *Node);
    void trvOther_NodeClick(QTreeWidgetItem *Node);
    void tabBook_Click(int Tab);
    void tabEnglish_Click(int Tab);
    void tabOther_Click(int Tab);
    void scbMain_Change();
    void scbPicture_Change();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_startPending = false;

    void Form_Load(const QStringList &commandLine);
    // False when the user cancelled closing; otherwise the project is closed.
    bool Form_QueryUnload();
    // An open that failed after the load: the project is closed again and
    // the project commands are switched off.
    void AbandonOpen();
    // The file that keeps the panes' sizes between runs.
    static QString PaneSizesFile();
    void TocHandle_Dragged(int x);
    // Shows or hides a pane: its field, its two-state button and tool tip, the layout.
    void FlipPane(bool &shown, const QString &key, const QString &hideTip, const QString &showTip);

    // frmMain_commands.cpp
    void CreateToolbar();
    void ConnectCommands();
    void ConnectControls();
    QAction *Button(const QString &key) const;
    // The focused control's own slot of that name (copy, paste ...).
    static void SendToFocused(const char *slot);
    // At the position of the press on the target tree.
    void ShowPopup(QMenu *menu, const QPoint &position);

    // The open topic as its chapter file held it when read or last saved.
    StoredTopic m_storedTopic;

    // frmMain_topic.cpp
    // The chapter file of a topic's node: that of its top-level chapter.
    QString ChapterFileOf(const TreeNode *node) const;
    // Cuts the topic out of the chapter file into TopicDocument; false after
    // a parse error (the document as it was), or when the topic is not in
    // the file (then no topic is shown).
    bool LoadTopic(const QString &chapterFile, const QString &id, const QString &kind);
    // Empty panes, no topic.
    void ShowNoTopic();
    // The line that tells why a topic could not be completed ("" for none).
    QString RefusalReason(cXMLTopic::Refusal refusal, const QString &target) const;
    // Empties the Deleted Items list and switches its tab off: the topic
    // whose blocks it holds is no longer open.
    void ForgetDeletedItems();
    // The change the box makes to its unit, built without changing it.
    std::function<void()> StoreBox(TextBox *box);

    // frmMain_follow.cpp
    void WatchProjectFiles();
    // The language boxes list the project's languages again, each keeping its choice.
    void FollowLanguages();
    // Both trees brought up to what the follow read: the chapters read built
    // anew, the others kept as shown.
    void FollowBook(const ProjectWatch::Read &read);
    // english and other (null while the target tree is not built) read anew,
    // but for the chapters kept (TreeFollow).
    void FollowTrees(const TreeView &english, const TreeView *other, const QSet<QString> &kept);
    // The open topic's nodes after the trees followed: its unsaved title and
    // lock, the status bar, the chapter file its save goes to.
    void FollowOpenTopic(const QString &id);
    ProjectWatch m_watch;
    // Nodes the trees took out when they last followed the files; deleted the next time.
    std::vector<std::unique_ptr<TreeNode>> m_goneNodes;
    // What a follow builds of the book before each tree takes it over.
    SpareTree m_spareEnglish;
    SpareTree m_spareOther;
    // The open topic another program deleted, once the user was told; "" for none.
    QString m_deletedTopic;

    // frmMain_project.cpp
    // Lists languages in both boxes, choosing none; main: the main
    // language's item (-1: none).
    void ListLanguages(const QStringList &languages, int &main);
    // The language of languages a project is opened to be translated into:
    // its first language other than the main one, where it has one, else
    // the main one.
    static QString OpeningTargetLanguage(const QStringList &languages);

    // frmMain_titles.cpp
    // The titles under container: the other languages' as the title
    // dialog lists them, the target language's in targetTitle. Raises
    // VellumorError for a title without text.
    QString ReadTitles(const XmlNode &container, QString &targetTitle, bool emptyAllowed = false) const;
    // The title dialog over title; true when the user chose OK with a title.
    bool AskTitle(const QString &otherTitles, QString &title);
    // Raises StoreError::Refused, saying what another program changed,
    // when chapterFile no longer holds node's chapter or subchapter, or a
    // sibling there bears title in the target language (taken, with the
    // reason); the title dialog's check made again under the change's locks.
    void CheckChapterNow(const TreeNode *node, const QString &chapterFile, const QString &title, const QString &taken);
    // The titles of the elements beside node's, its own among them, in the
    // target language (or, where they have none, the main language's, as
    // the tree shows them), as chapterFile (or, for a top-level chapter,
    // the book) has them now.
    QList<TitlesNow::Title> TitlesBeside(const TreeNode *node, const QString &chapterFile) const;
    // Raises StoreError::TitleTaken (taken) or StoreError::Refused (taken
    // with what another program did) when an element among titles, node's
    // own included, bears title in any letter case, unless title is node's
    // own as titles have it: the files decide, never the tree. Since the
    // title dialog, what another program did is told against the titles
    // that dialog's check read; else against the tree.
    void CheckTitleFree(const TreeNode *node, const QList<TitlesNow::Title> &titles, const QString &title,
                        const QString &taken, bool sinceDialog = false);
    // What the window showed of an element titled found, beside node or not.
    std::optional<TitlesNow::Seen> SeenInTree(const TreeNode *node, const TitlesNow::Title &found) const;
    // The titles beside the open topic as its title dialog's check read
    // them from its chapter file.
    QList<TitlesNow::Title> m_titlesAtDialog;
    // Refused in the title dialog, and again by the save where the file
    // shows another topic there under the title.
    static const QString TopicTitleTaken;
    // The titles of the element of file as a document under "root"; raises
    // VellumorError when the file does not parse (the user has been shown
    // why) or the titles do not load.
    static XmlDocument CollectTitles(const QString &file, const QString &element, const QString &id);
    // node of trvOther takes the title, and its twin in trvEnglish when the
    // main language is retitled.
    void RenameNodes(TreeNode *node, const QString &title);

    // frmMain_view.cpp
    void CreateView();
    BoxWordTools TargetWordTools();

    // frmMain_enabling.cpp: the ten editing items and eight buttons; the
    // Tools items that need an open project.
    QList<QAction *> EditingItems() const;
    QList<QAction *> ProjectItems() const;
};

} // namespace translator
