// Drag and drop in Author's book tree. A topic or subchapter moves by being
// cut from its chapter file and inserted at the drop place, both files
// changing in one commit; a top-level chapter moves in the book file's
// chapter order only. The files change before the tree, and a move that
// cannot be finished leaves files and tree as they were.
#include "Author/frmMain.h"

#include "platform/error/VellumorError.h"
#include "store/ElementMove.h"
#include "store/StagedRewrite.h"
#include "store/StructureCommand.h"
#include "store/cBookFile.h"
#include "store/tree/cTreeView.h"

#include <QDropEvent>

namespace author {

namespace {

const QString TopicTag = QStringLiteral("topic");
const QString ChapterTag = QStringLiteral("chapter");
const QString OldSuffix = QStringLiteral("old");
const QString TitleAtDestinationMessage =
    QStringLiteral("Topic or chapter with same name already exists in destination! Drag'n'drop canceled!");

bool isTopic(const TreeNode *node)
{
    return node->Tag == TopicTag;
}

bool isBookChapter(const TreeNode *node)
{
    return node->Tag == ChapterTag && cTreeView::TopLevelChapter(const_cast<TreeNode *>(node)) == node;
}

bool isSubchapter(const TreeNode *node)
{
    return node->Tag == ChapterTag && !isBookChapter(node);
}

} // namespace

frmMain::DropMove frmMain::MoveOf(const TreeNode *source, const TreeNode *target)
{
    if (!source || !target || Holds(source, target))
        return DropMove::None;
    if (isTopic(source) || isSubchapter(source)) {
        if (isTopic(target))
            return isTopic(source) ? DropMove::TopicBefore : DropMove::SubchapterBeforeTopic;
        if (target->Tag != ChapterTag)
            return DropMove::None;
        if (isTopic(source))
            return DropMove::TopicInto;
        return isSubchapter(target) ? DropMove::SubchapterBefore : DropMove::SubchapterInto;
    }
    return isBookChapter(source) && isBookChapter(target) ? DropMove::ChapterBefore : DropMove::None;
}

bool frmMain::TreeDragEvent(QDropEvent *event)
{
    // A drag from elsewhere (another program, another window) is not ours to move.
    if (event->source() != trvBook) {
        event->ignore();
        return true;
    }
    const QPoint position = event->position().toPoint();
    if (event->type() == QEvent::DragMove) {
        trvBook->ScrollDuringDrag(*static_cast<QDragMoveEvent *>(event));
        trvBook_OLEDragOver(position.x(), position.y());
    }
    // A copy: after a move the view would take the dragged row out itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->type() == QEvent::Drop)
        trvBook_OLEDragDrop(position.x(), position.y());
    return true;
}

void frmMain::trvBook_OLEDragOver(int x, int y)
{
    auto *target = static_cast<TreeNode *>(trvBook->itemAt(x, y));
    if (!target)
        return;
    if (MoveOf(DragNode, target) == DropMove::None) {
        target->setSelected(false);
        return;
    }
    trvBook->clearSelection();
    target->setSelected(true);
}

void frmMain::trvBook_OLEDragDrop(int x, int y)
{
    auto *target = static_cast<TreeNode *>(trvBook->itemAt(x, y));
    TreeNode *source = DragNode;
    if (!target || !source || target->text() == source->text() || Holds(source, target))
        return;
    bool cancel = false;
    ConfirmSaveTopic(cancel);
    const DropMove move = MoveOf(source, target);
    if (cancel || move == DropMove::None)
        return;
    target->setSelected(false);
    try {
        if (move == DropMove::ChapterBefore)
            MoveBookChapter(source, target);
        else if (move == DropMove::TopicInto || move == DropMove::TopicBefore)
            MoveTopic(source, target, move);
        else
            MoveSubchapter(source, target, move);
    } catch (const VellumorError &error) {
        ShowCommandError(error);
    }
}

TreeNode *frmMain::Destination(const TreeNode *source, TreeNode *target)
{
    // Dropped on a chapter, a topic joins its children, and so does a chapter
    // dropped on a top-level chapter; otherwise the node joins target's siblings.
    const bool into = target->Tag == ChapterTag && (isTopic(source) || isBookChapter(target));
    return into ? target : target->Parent();
}

void frmMain::CheckTitleAtDestination(TreeNode *source, TreeNode *target)
{
    // Within its own parent the node keeps its siblings: no check.
    if (TreeNode *destination = Destination(source, target); destination != source->Parent())
        CheckTitleFree(destination, source->text(), source->Key(), TitleAtDestinationMessage);
}

bool frmMain::MoveInFiles(TreeNode *source, qint32 insert, TreeNode *target)
{
    const ElementMove::Element moved{ChapterFile(source), ElementName(source), source->Key()};
    const ElementMove::Element place{ChapterFile(target), ElementName(target), cTreeView::ElementID(target)};
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Moving \"%1\"").arg(source->text()));
    // Read under the change's locks: the export lock, what another program
    // saved to the element meanwhile, which moves with it, and the place and
    // the titles there are those of the files.
    JoinUnlocked(change);
    change.hold(moved.chapterFile);
    change.hold(place.chapterFile);
    CheckInFile(source, moved.chapterFile, false);
    CheckInFile(target, place.chapterFile, false);
    CheckTitleAtDestination(source, target);
    const QString fragment = GetTopic(moved.id, moved.chapterFile, moved.name);
    return Staged(ElementMove::stage(change, moved, fragment, insert, place), change) && Committed(change);
}

void frmMain::MoveTopic(TreeNode *source, TreeNode *target, DropMove move)
{
    // The press on the dragged topic showed it; a press whose save question
    // was cancelled did not, and the shown topic is not the one to move.
    if (CurrentTopic.TreeNode() != source || !FreeSpaceLeft())
        return;
    const bool into = move == DropMove::TopicInto;
    if (!MoveInFiles(source, into ? InsertTopicInto : InsertTopicBefore, target))
        return;
    // The moved node keeps the pictures of the topic's state.
    const QString key = source->Key();
    const QString title = source->text();
    const int image = source->Image();
    const int selectedImage = source->SelectedImage();
    RemoveNode(source);
    TreeNode *moved = AddTopicNodeLike(target, into ? TreeView::Child : TreeView::Previous, key, title, image, selectedImage);
    trvBook->setCurrentItem(moved);
    clickOnTopic(moved);
}

void frmMain::MoveSubchapter(TreeNode *source, TreeNode *target, DropMove move)
{
    if (CurrentChapter.TreeNode() != source || !FreeSpaceLeft())
        return;
    const qint32 insert = move == DropMove::SubchapterBeforeTopic ? InsertTopicBefore
                          : move == DropMove::SubchapterBefore    ? InsertChapterBefore
                                                                  : InsertChapterInto;
    if (!MoveInFiles(source, insert, target))
        return;
    // Dropped before a topic, the subchapter leaves that topic shown.
    const bool beforeTopic = move == DropMove::SubchapterBeforeTopic;
    TreeNode *shown = beforeTopic ? target : CurrentTopic.TreeNode();
    const bool shownInside = !beforeTopic && Holds(source, shown);
    MoveChapterNode(source, target, move == DropMove::SubchapterInto ? TreeView::Child : TreeView::Previous, shown,
                    shownInside);
}

void frmMain::MoveBookChapter(TreeNode *source, TreeNode *target)
{
    if (!FreeSpaceLeft())
        return;
    TreeNode *shown = CurrentTopic.TreeNode();
    const bool shownInside = Holds(source, shown);
    // The book's order changes as the files are under the change's locks:
    // the export lock and the titles in the target chapter are theirs.
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Moving \"%1\"").arg(source->text()));
    JoinUnlocked(change);
    const QString bookFile = CurrentProject.getBookFile();
    change.capture(bookFile);
    change.hold(ChapterFile(target));
    CheckTitleAtDestination(source, target);
    cBookFile book;
    if (!book.Load(bookFile, CurrentProject.GetProjectFile()))
        return;
    if (!book.moveChapter(source->Key(), target->Key())) {
        change.discard();
        TellUnchanged(true, QString(), QStringLiteral("book file"));
        return;
    }
    if (!Committed(change, QStringLiteral("book file")))
        return;
    MoveChapterNode(source, target, TreeView::Previous, shown, shownInside);
}

void frmMain::CopyNodeSubtree(TreeNode *first, TreeNode *newParent)
{
    for (TreeNode *node = first; node; node = node->Next()) {
        const QString key = node->Key();
        // Keys are unique in the tree: the copy takes the key, the old node
        // keeps it marked until it goes.
        if (!key.isEmpty())
            node->setKey(key + OldSuffix);
        if (node->Tag == ChapterTag)
            CopyNodeSubtree(node->Child(0), NewChapterNode(newParent, TreeView::Child, key, node->text()));
        else
            AddTopicNodeLike(newParent, TreeView::Child, key, node->text(), node->Image(), node->SelectedImage());
    }
}

TreeNode *frmMain::AddTopicNodeLike(TreeNode *relative, TreeView::Relationship relationship, const QString &key,
                                    const QString &title, int image, int selectedImage)
{
    TreeNode *node = trvBook->Add(relative, relationship, key, title, image);
    node->setSelectedImage(selectedImage);
    node->Tag = TopicTag;
    return node;
}

void frmMain::MoveChapterNode(TreeNode *source, TreeNode *target, TreeView::Relationship relationship, TreeNode *shown,
                              bool shownInside)
{
    const QString key = source->Key();
    TreeNode *moved = NewChapterNode(target, relationship, QString(), source->text());
    CopyNodeSubtree(source->Child(0), moved);
    RemoveNode(source);
    moved->setKey(key);
    clickOnTopic(moved);
    if (shownInside) {
        ShowNoTopic();
    } else if (shown) {
        trvBook->setCurrentItem(shown);
        clickOnTopic(shown);
    }
}

} // namespace author
