// What other programs change in the open project's files, shown without
// opening the project again: the book tree, the titles and the export lock,
// the selection and the shown topic kept where they still are. The page is
// never replaced while it holds the user's changes: their save decides.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TreeFollow.h"
#include "store/tree/BookPartRead.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

namespace author {

void frmMain::WatchProjectFiles()
{
    m_watch.followWith([this] { return CommandGuard::runIfIdle([this] { FollowFiles(); }); });
}

void frmMain::beforeCommand()
{
    FollowFiles();
}

void frmMain::FollowProject(const QString &path)
{
    m_watch.follow(path);
    m_watch.seeProject();
}

void frmMain::FollowFiles()
{
    // Nothing points at the nodes the last time took out any longer.
    m_goneNodes.clear();
    if (!m_projectOpen)
        return;
    const ProjectWatch::Read read = m_watch.readChanges(CurrentProject, [this](const QString &chapter) {
        return trvBook->node(chapter) != nullptr;
    });
    if (read.changes & ProjectWatch::BookFiles)
        FollowBook(read);
    if (CurrentProject.GetLockID() != m_lockShown)
        FollowLock();
}

void frmMain::FollowBook(const ProjectWatch::Read &read)
{
    TreeView &built = m_spareTree.tree();
    cTreeView filler;
    filler.SetTree(&built, trvBook->pictures());
    filler.ClearTree();
    cSAXTreeBuilder builder;
    builder.SetTreeView(&filler);
    BookPartRead reader({{&builder, &built, trvBook}}, read);
    if (reader.read())
        FollowTree(built, reader.kept());
    m_spareTree.clear();
}

bool frmMain::TopicHasChanges()
{
    return TopicChanged || StateChanged || EditorChanged();
}

void frmMain::FollowTree(TreeView &built, const QSet<QString> &kept)
{
    TreeNode *shown = CurrentTopic.TreeNode();
    // A topic of a chapter kept as shown is not in built, and stays as it is.
    const TreeNode *chapter = shown ? cTreeView::TopLevelChapter(shown) : nullptr;
    const bool asShown = chapter && kept.contains(chapter->Key());
    const bool deleted = shown && !asShown && !built.node(shown->Key());
    // A deleted topic whose changes are on the page stays in the tree while
    // it is shown, so that leaving it asks for them as ever.
    const bool keep = deleted && (shown->Key() == m_keptTopic || TopicHasChanges());
    if (keep)
        KeepNode(built, shown);
    const bool told = shown && (shown->Key() == m_keptTopic || shown->Key() == m_toldDeleted);
    m_toldDeleted.clear();
    TreeFollow::follow(*trvBook, built, m_goneNodes, kept);
    const auto lost = [this](const TreeNode *node) { return node && node->tree() != trvBook; };
    if (lost(DragNode))
        DragNode = nullptr;
    if (lost(CurrentChapter.TreeNode()))
        CurrentChapter.setTreeNode(nullptr);
    if (deleted && !told)
        dialogs().msgBox(MessageText::topicDeleted(shown->text(), keep), Dialogs::Exclamation);
    if (deleted && !keep) {
        ShowNoTopic();
        return;
    }
    if (!asShown)
        m_keptTopic = keep ? shown->Key() : QString();
    if (shown)
        FollowShownTopic(shown);
}

void frmMain::KeepNode(TreeView &built, const TreeNode *node)
{
    TreeNode *holder = nullptr;
    for (const TreeNode *above = node->Parent(); above && !holder; above = above->Parent())
        holder = TreeFollow::counterpart(built, above);
    QTreeWidgetItem *into = holder ? static_cast<QTreeWidgetItem *>(holder) : built.invisibleRootItem();
    const QTreeWidgetItem *from = node->Parent() ? static_cast<const QTreeWidgetItem *>(node->Parent())
                                                 : trvBook->invisibleRootItem();
    TreeNode *copy = built.NewNode(node->Key(), node->text(), node->Image(), node->SelectedImage(), node->ExpandedImage());
    copy->Tag = node->Tag;
    into->insertChild(std::min(from->indexOfChild(const_cast<TreeNode *>(node)), into->childCount()), copy);
}

void frmMain::FollowShownTopic(TreeNode *node)
{
    // The node shows the lock the user set and has not saved yet.
    if (StateChanged)
        SetTopicPictures(node, CurrentTopic.State() == QLatin1String("complete"));
    sbrStatus->Panels(1)->setText(node->FullPath());
    // Moved into another chapter, the topic is saved there.
    if (node->Key() == m_keptTopic)
        return;
    try {
        m_storedTopic.moveTo(ChapterFile(node));
    } catch (const VellumorError &) {
        // No chapter of the project holds it now: its save says so.
    }
}

void frmMain::LeaveKeptTopic()
{
    if (m_keptTopic.isEmpty() || CurrentTopic.ID() == m_keptTopic)
        return;
    // Its node goes with the next look at the files.
    m_keptTopic.clear();
    m_watch.forgetBook();
    m_watch.later();
}

void frmMain::FollowLock(bool changesDropped)
{
    m_lockShown = CurrentProject.GetLockID();
    const bool locked = !m_lockShown.isEmpty();
    EnableProject();
    trvBook->setDragEnabled(!locked);
    TreeNode *node = CurrentTopic.TreeNode();
    const bool changed = node && !changesDropped && TopicHasChanges();
    if (node && !changed)
        ShowTopicAgain(node);
    else if (node)
        ShowTopicMode();
    if (locked)
        TellLocked(changed ? QStringLiteral("\r\n\r\nYour changes to topic \"") + node->text()
                                 + QStringLiteral("\" can not be saved: copy what you want to keep.")
                           : QString());
}

void frmMain::ShowTopicAgain(TreeNode *node)
{
    try {
        ShowTopic(node);
    } catch (const VellumorError &error) {
        if (dynamic_cast<const HtmlPageError *>(&error))
            throw;
        ShowNoTopic();
        ShowFailure(QStringLiteral("Error!\r\n(procedure \"FollowLock\")"), error, Dialogs::Critical);
    }
}

void frmMain::ShowTopicMode()
{
    const bool browse = !CurrentProject.GetLockID().isEmpty() || CurrentTopic.State() == QLatin1String("complete");
    dEdit->setBrowseMode(browse);
    if (!browse) {
        EnableEditing();
        ShowSaveState();
        return;
    }
    DisableEditing();
    EnableBrowsing();
    if (StateChanged)
        EnableSave();
}

} // namespace author
