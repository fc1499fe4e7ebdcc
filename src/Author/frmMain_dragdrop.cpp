// Drag and drop in Author's book tree. A topic or subchapter moves by being
// cut from its chapter file and inserted at the drop place with the structure
// commands; a top-level chapter moves in the book file's chapter order only.
// Each step changes the files before the tree, and a move that cannot be
// finished leaves files and tree as they were.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/fs/FileReplace.h"
#include "store/StructureCommand.h"
#include "store/cBookFile.h"
#include "store/tree/cTreeView.h"

#include <QDropEvent>
#include <QFile>

namespace author {

namespace {

const QString TopicTag = QStringLiteral("topic");
const QString ChapterTag = QStringLiteral("chapter");
const QString OldSuffix = QStringLiteral("old");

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

// Where a node stood among its parent's children.
struct Place
{
    TreeNode *parent = nullptr;
    int index = 0;
};

Place placeOf(TreeNode *node)
{
    return {node->Parent(), node->Parent()->indexOfChild(node)};
}

// Moves node, with all below it, to place.
void moveTo(TreeNode *node, const Place &place)
{
    node->parent()->removeChild(node);
    place.parent->insertChild(place.index, node);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VellumorError(VellumorError::FileError, QStringLiteral("The chapter file can not be read."));
    return file.readAll();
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
    if (cancel || move == DropMove::None || TitleAtDestination(source, target))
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

bool frmMain::TitleAtDestination(TreeNode *source, TreeNode *target)
{
    // Dropped on a chapter, a topic joins its children, and so does a chapter
    // dropped on a top-level chapter; otherwise the node joins target's siblings.
    const bool into = target->Tag == ChapterTag && (isTopic(source) || isBookChapter(target));
    const TreeNode *destination = into ? target : target->Parent();
    // Within its own parent the node keeps its siblings: no check.
    if (destination == source->Parent() || !TitleTaken(source->text(), into ? target->Child(0) : target))
        return false;
    dialogs().msgBox(QStringLiteral("Topic or chapter with same name already exists in destination! Drag'n'drop canceled!"),
                     Dialogs::Exclamation);
    return true;
}

void frmMain::CheckTargetStored(TreeNode *target) const
{
    const QString element = isTopic(target) ? TopicTag : isSubchapter(target) ? QStringLiteral("subchapter") : ChapterTag;
    StoredTopic stored(ChapterFile(cTreeView::ChapterTitle(target)), target->Key(), element);
    CutStored(stored);
}

frmMain::MovedElement frmMain::TakeElement(TreeNode *source, TreeNode *target, const QString &element)
{
    CheckTargetStored(target);
    const QString chapter = cTreeView::ChapterTitle(source);
    const QString chapterFile = ChapterFile(chapter);
    QByteArray original = fileBytes(chapterFile);
    return {source->text(), source->Key(), chapterFile, std::move(original), GetTopic(source->Key(), chapter, element)};
}

bool frmMain::MadeCurrent(TreeNode *target, DropMove move) const
{
    const bool topic = move == DropMove::TopicBefore || move == DropMove::SubchapterBeforeTopic;
    return (topic ? CurrentTopic.TreeNode() : CurrentChapter.TreeNode()) == target;
}

bool frmMain::PutBackChapterFile(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (FileReplace::replace(path, bytes, &error))
        return true;
    dialogs().msgBox(QStringLiteral("The moved element can not be put back into its chapter file!\r\n\r\n") + error,
                     Dialogs::Critical);
    return false;
}

void frmMain::MoveTopic(TreeNode *source, TreeNode *target, DropMove move)
{
    // The press on the dragged topic showed it; a press whose save question
    // was cancelled did not, and the shown topic is not the one to move.
    if (CurrentTopic.TreeNode() != source || !FreeSpaceLeft())
        return;
    const MovedElement element = TakeElement(source, target, TopicTag);
    const Place place = placeOf(source);
    const int image = source->Image();
    const int selectedImage = source->SelectedImage();
    if (!TopicCommand(DeleteTopic))
        return;
    clickOnTopic(target);
    const qint32 insert = move == DropMove::TopicInto ? InsertTopicInto : InsertTopicBefore;
    if (MadeCurrent(target, move) && TopicCommand(insert, element.fragment, element.title, element.key)) {
        // The insertion shows every inserted topic as not complete.
        if (CurrentTopic.State() == QLatin1String("complete"))
            SetTopicPictures(CurrentTopic.TreeNode(), true);
        return;
    }
    if (!PutBackChapterFile(element.chapterFile, element.original))
        return;
    TreeNode *restored = AddTopicNodeLike(place.parent, element.key, element.title, image, selectedImage);
    moveTo(restored, place);
    clickOnTopic(restored);
}

void frmMain::MoveSubchapter(TreeNode *source, TreeNode *target, DropMove move)
{
    if (CurrentChapter.TreeNode() != source || !FreeSpaceLeft())
        return;
    const MovedElement element = TakeElement(source, target, QStringLiteral("subchapter"));
    TreeNode *shown = CurrentTopic.TreeNode();
    const bool shownInside = Holds(source, shown);
    const Place place = placeOf(source);
    TreeNode *moved = NewChapterNode(target, move == DropMove::SubchapterInto ? TreeView::Child : TreeView::Previous,
                                     QString(), QStringLiteral(" "));
    CopyNodeSubtree(source->Child(0), moved);
    if (!ChapterCommand(DeleteChapter)) {
        trvBook->Remove(moved);
        RestoreKeys(source->Child(0));
        return;
    }
    clickOnTopic(target);
    // Dropped before a topic, the subchapter leaves that topic shown.
    if (move == DropMove::SubchapterBeforeTopic)
        shown = CurrentTopic.TreeNode();
    const bool inserted =
        MadeCurrent(target, move)
        && (move == DropMove::SubchapterBeforeTopic
                ? TopicCommand(InsertTopicBefore, element.fragment, element.title, element.key)
                : ChapterCommand(move == DropMove::SubchapterBefore ? InsertChapterBefore : InsertChapterInto,
                                 element.fragment, element.title, element.key));
    if (inserted) {
        // The command's own node for the fragment gives way to the copy with all below it.
        RemoveNode(trvBook->node(element.key));
    } else if (PutBackChapterFile(element.chapterFile, element.original)) {
        moveTo(moved, place);
    } else {
        RemoveNode(moved);
        return;
    }
    moved->setText(element.title);
    moved->setKey(element.key);
    ShowAfterChapterMove(moved, shown, shownInside);
}

void frmMain::MoveBookChapter(TreeNode *source, TreeNode *target)
{
    if (!FreeSpaceLeft())
        return;
    TreeNode *shown = CurrentTopic.TreeNode();
    const bool shownInside = Holds(source, shown);
    cBookFile book;
    if (!book.Load(CurrentProject.getBookFile()))
        return;
    if (!book.moveChapter(CurrentProject.getChapterID(source->text()), CurrentProject.getChapterID(target->text()))) {
        TellUnchanged(true, QString(), QStringLiteral("book file"));
        return;
    }
    TreeNode *moved = NewChapterNode(target, TreeView::Previous, QString(), source->text());
    CopyNodeSubtree(source->Child(0), moved);
    RemoveNode(source);
    ShowAfterChapterMove(moved, shown, shownInside);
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
            AddTopicNodeLike(newParent, key, node->text(), node->Image(), node->SelectedImage());
    }
}

void frmMain::RestoreKeys(TreeNode *first)
{
    for (TreeNode *node = first; node; node = node->Next()) {
        if (node->Key().endsWith(OldSuffix))
            node->setKey(node->Key().chopped(OldSuffix.size()));
        RestoreKeys(node->Child(0));
    }
}

TreeNode *frmMain::AddTopicNodeLike(TreeNode *parent, const QString &key, const QString &title, int image,
                                    int selectedImage)
{
    TreeNode *node = trvBook->Add(parent, TreeView::Child, key, title, image);
    node->setSelectedImage(selectedImage);
    node->Tag = TopicTag;
    return node;
}

void frmMain::ShowAfterChapterMove(TreeNode *moved, TreeNode *shown, bool shownInside)
{
    clickOnTopic(moved);
    if (shownInside) {
        ShowNoTopic();
    } else if (shown) {
        trvBook->setCurrentItem(shown);
        clickOnTopic(shown);
    }
}

} // namespace author
