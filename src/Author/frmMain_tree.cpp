// The book tree of Author's main window: building it, the mouse press with
// its pop-up menus, and showing the topic of a node in the editor.
#include "Author/frmMain.h"

#include "Author/ShownTreeBuilder.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/StatusPanel.h"
#include "platform/xml/XmlDocument.h"
#include "store/ElementGone.h"
#include "store/ElementNow.h"
#include "store/StoreError.h"
#include "store/TitlesNow.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"

#include <QFileInfo>
#include <QLabel>

namespace author {

namespace {

const QString Complete = QStringLiteral("complete");
const QString TopicTag = QStringLiteral("topic");
// The padlock of the tree's image list, shown in the status bar.
constexpr int LockPicture = 7;

} // namespace

void frmMain::ConnectTree()
{
    // Drops reach the viewport, where the event filter hands them to the drag
    // handlers; the view itself takes none, so it never moves its items.
    trvBook->viewport()->setAcceptDrops(true);
    // The selection marks the place of a drop; the view draws no line of its own.
    trvBook->setDropIndicatorShown(false);
    connect(trvBook, &TreeView::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &position) {
                auto *pressed = static_cast<TreeNode *>(trvBook->itemAt(position));
                const QPersistentModelIndex place = trvBook->placeOf(pressed);
                CommandGuard::run(this, [this, button, shift, position, pressed, place] {
                    // The files followed before the command may have moved the
                    // node pressed, or taken it out: the press is where it is now.
                    TreeNode *node = trvBook->nodeAt(place);
                    if (pressed && !node)
                        return;
                    const int y = node ? trvBook->visualItemRect(node).center().y() : position.y();
                    trvBook_MouseDown(button, shift, position.x(), y);
                });
            });
}

void frmMain::ClearTree()
{
    trvBook->Clear();
    // The nodes are gone: nothing may point at them any longer.
    CurrentTopic.setTreeNode(nullptr);
    CurrentChapter.setTreeNode(nullptr);
    DragNode = nullptr;
}

bool frmMain::BuildBookTree()
{
    ClearTree();
    m_watch.seeBook(ProjectWatch::bookFiles(CurrentProject));
    ShownTreeBuilder builder(*trvBook->viewport());
    return cSAXTreeBuilder::BuildMainTree(*trvBook, CurrentProject.getBookFile(), builder);
}

void frmMain::trvBook_MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y)
{
    Q_UNUSED(Shift);
    auto *node = static_cast<TreeNode *>(trvBook->itemAt(x, y));
    if (Button == Qt::LeftButton) {
        DragNode = node;
        if (node)
            clickOnTopic(node);
    }
    if (!CurrentProject.GetLockID().isEmpty()) {
        if (Button == Qt::RightButton && node && node->Tag == QLatin1String("book")) {
            clickOnTopic(node);
            ShowPopup(mnuLockedBook, x, y);
        }
        return;
    }
    if (Button != Qt::RightButton || (!node && trvBook->topLevelItemCount() > 0))
        return;
    if (!node) {
        mnuInsertBook->setVisible(true);
        for (QAction *item : {mnuInsertChapterToBook, mnuBookSeparator, mnuDeleteBook, mnuBookSeparator2, mnuBookProperties})
            item->setVisible(false);
        ShowPopup(mnuBook, x, y);
        return;
    }
    trvBook->setCurrentItem(node);
    clickOnTopic(node);
    if (node->Tag == QLatin1String("book")) {
        mnuInsertBook->setVisible(false);
        for (QAction *item : {mnuInsertChapterToBook, mnuBookSeparator, mnuDeleteBook, mnuBookSeparator2, mnuBookProperties})
            item->setVisible(true);
        ShowPopup(mnuBook, x, y);
    } else if (node->Tag == QLatin1String("chapter")) {
        ShowPopup(mnuChapter, x, y);
    } else if (node->Tag == TopicTag) {
        // The items act on the shown topic, which a cancelled save question keeps.
        const bool complete = CurrentTopic.State() == Complete;
        mnuComplete->setChecked(complete);
        mnuIndex->setEnabled(!complete);
        ShowPopup(mnuTopic, x, y);
        // The index dialog opens only once the pop-up is gone.
        if (IndexRequested) {
            IndexRequested = false;
            EditTopicIndex();
        }
    }
}

void frmMain::ShowPopup(QMenu *menu, int x, int y)
{
    dialogs().popupMenu(*menu, trvBook->viewport()->mapToGlobal(QPoint(x, y)));
}

void frmMain::clickOnTopic(TreeNode *node, const std::optional<StoredTopic> &read)
{
    if (!node)
        return;
    if (node->Tag != TopicTag) {
        if (node->Tag == QLatin1String("chapter") || node->Tag == QLatin1String("book")) {
            trvBook->setCurrentItem(node);
            CurrentChapter.setTreeNode(node);
        }
        return;
    }
    TreeNode *shown = CurrentTopic.TreeNode();
    if (shown && node->FullPath() == shown->FullPath())
        return;
    bool cancel = false;
    ConfirmSaveTopic(cancel);
    if (cancel)
        return;
    trvBook->setCurrentItem(node);
    try {
        ShowTopic(node, read);
    } catch (const VellumorError &error) {
        // The tree shows what the editor still shows.
        trvBook->setCurrentItem(CurrentTopic.TreeNode());
        // The page's own failure is told as every command tells it.
        if (dynamic_cast<const HtmlPageError *>(&error))
            throw;
        // A parse error has said what is wrong and where; a second box would only repeat it.
        if (error.number() != StoreError::ParseErrorShown)
            ShowFailure(QStringLiteral("Error!\r\n(procedure \"clickOnTopic\")"), error, Dialogs::Critical);
        return;
    }
    sbrStatus->Panels(1)->setText(node->FullPath());
}

QString frmMain::ChapterFile(TreeNode *node) const
{
    const TreeNode *chapter = cTreeView::TopLevelChapter(node);
    const QString id = chapter ? chapter->Key() : QString();
    const QString file = CurrentProject.getChapterFile(id);
    // An identifier the project file does not list names no file, only the folder.
    if (id.isEmpty() || file == CurrentProject.GetProjectFolder() || !QFileInfo(file).isFile())
        throw StoreError(StoreError::Refused,
                         ElementGone::said(QStringLiteral("Chapter \"%1\"").arg(chapter ? chapter->text() : QString()),
                                           QStringLiteral("deleted")));
    return file;
}

QString frmMain::ElementName(const TreeNode *node)
{
    if (node->Tag == TopicTag)
        return TopicTag;
    return cTreeView::TopLevelChapter(const_cast<TreeNode *>(node)) == node ? QStringLiteral("chapter")
                                                                            : QStringLiteral("subchapter");
}

ElementNow frmMain::ElementOf(TreeNode *node)
{
    return ElementNow(ElementName(node), cTreeView::ElementID(node), mCommon::CurrentLanguage);
}

void frmMain::CheckInFile(TreeNode *node, const QString &chapterFile, bool mustBeEmpty)
{
    ElementNow now = ElementOf(node);
    if (!now.read(chapterFile))
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
    CheckElement(now, node, mustBeEmpty);
}

void frmMain::CheckElement(const ElementNow &now, TreeNode *node, bool mustBeEmpty)
{
    const QString element = ElementName(node);
    const QString named = (element == TopicTag ? QStringLiteral("Topic \"") : QStringLiteral("Chapter \"")) + node->text()
                          + QStringLiteral("\"");
    if (!now.found()) {
        const QString whereNow = ElementGone::whereNow(CurrentProject, element, node->Key(), mCommon::CurrentLanguage);
        // The refusal tells it: the follow that takes the shown topic away need not.
        if (node == CurrentTopic.TreeNode() && whereNow == ElementGone::Deleted)
            m_toldDeleted = node->Key();
        throw StoreError(StoreError::Refused, ElementGone::said(named, whereNow));
    }
    if (now.title() != node->text())
        throw StoreError(StoreError::Refused, ElementGone::said(named, ElementGone::retitled(now.title())));
    if (mustBeEmpty && !now.contents().isEmpty())
        throw StoreError(StoreError::Refused,
                         MessageText::withReason(named + QStringLiteral(" is not empty and may be not deleted!"),
                                                 QStringLiteral("It holds now: \"%1\".").arg(now.contents().join(QStringLiteral("\", \"")))));
}

void frmMain::CheckStaged(WorkFile::Result staged, const ElementNow &now, TreeNode *node, bool mustBeEmpty)
{
    // A pass that did not find the element has read the file whole all the same.
    if (staged == WorkFile::Staged || staged == WorkFile::NotFound)
        CheckElement(now, node, mustBeEmpty);
}

void frmMain::CheckTitleFree(TreeNode *parent, const QString &title, const QString &except, const QString &taken)
{
    CheckTitleFreeAmong(parent,
                        parent->Tag == QLatin1String("book")
                            ? TitlesNow::ofBook(CurrentProject, mCommon::CurrentLanguage)
                            : TitlesNow::inside(ChapterFile(parent), ElementName(parent), cTreeView::ElementID(parent),
                                                mCommon::CurrentLanguage),
                        title, except, taken);
}

void frmMain::CheckTitleFreeAmong(const TreeNode *parent, const QList<TitlesNow::Title> &titles, const QString &title,
                                  const QString &except, const QString &taken)
{
    const std::optional<TitlesNow::Title> found = TitlesNow::taken(titles, title, except);
    if (!found)
        return;
    // The tree is as the user saw it when the command began: it tells what
    // another program did since.
    const TreeNode *shown = trvBook->node(found->id);
    const std::optional<TitlesNow::Seen> seen =
        shown ? std::optional(TitlesNow::Seen{shown->text(), shown->Parent() == parent}) : std::nullopt;
    TitlesNow::refuse(taken, *found, seen);
}

void frmMain::JoinUnlocked(StagedRewrite &change)
{
    CurrentProject.JoinChange(change);
    if (!CurrentProject.GetLockID().isEmpty())
        throw StoreError(StoreError::Refused, QStringLiteral("Project has been exported by another program meanwhile and "
                                                             "it is locked!"));
}

QString frmMain::CutStored(StoredTopic &stored)
{
    if (!stored.read())
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
    return Found(stored);
}

QString frmMain::Found(const StoredTopic &stored)
{
    if (stored.xml().isEmpty())
        throw VellumorError(VellumorError::ObjectNotSet,
                            QStringLiteral("\"%1\" is not in its chapter file.").arg(stored.id()));
    return stored.xml();
}

cTopic frmMain::Described(const QString &id, const QString &xml)
{
    cTopic topic;
    // Each value is read before any is set: a topic that lacks one leaves the descriptor alone.
    const QString state = topic.ExtractState(xml);
    const QString stamp = topic.ExtractStamp(xml);
    const QString index = topic.ExtractIndexes(xml);
    topic.setID(id);
    topic.setState(state);
    topic.setStamp(stamp);
    topic.setIndex(index);
    return topic;
}

QString frmMain::GetTopic(const QString &topicID, const QString &chapterFile, const QString &cutElement)
{
    StoredTopic stored(chapterFile, topicID, cutElement);
    const QString xml = CutStored(stored);
    if (cutElement == TopicTag) {
        TreeNode *node = CurrentTopic.TreeNode();
        CurrentTopic = Described(topicID, xml);
        CurrentTopic.setTreeNode(node);
    }
    return xml;
}

void frmMain::ShowTopic(TreeNode *node, const std::optional<StoredTopic> &read)
{
    // Everything is read before anything of the shown topic changes.
    StoredTopic stored = read ? *read : StoredTopic(ChapterFile(node), node->Key());
    const QString xml = read ? Found(stored) : CutStored(stored);
    cTopic topic = Described(node->Key(), xml);
    XmlDocument document;
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    if (!document.loadXML(xml))
        throw VellumorError(VellumorError::FileError, document.parseError().reason);
    try {
        XmlToEditor(document, !CurrentProject.GetLockID().isEmpty() || topic.State() == Complete);
    } catch (const VellumorError &) {
        // The previous topic's page is gone: no topic is shown.
        ShowNoTopic();
        throw;
    }
    topic.setTreeNode(node);
    CurrentTopic = topic;
    // The first save merges into the document shown instead of loading the text again.
    stored.keep(std::move(document));
    m_storedTopic = stored;
    LeaveKeptTopic();
    ShowTopicState();
    labActElement->setText(QString());
    if (dEdit->browseMode()) {
        DisableEditing();
        EnableBrowsing();
    } else {
        EnableEditing();
    }
}

void frmMain::ShowTopicState()
{
    const bool complete = CurrentTopic.State() == Complete;
    sbrStatus->Panels(2)->setText(complete ? QStringLiteral("locked") : QString());
    sbrStatus->Panels(2)->setPicture(complete ? trvBook->picture(LockPicture) : QIcon());
    sbrStatus->Panels(3)->setText(CurrentTopic.Stamp());
}

// The page last: one that does not answer leaves no topic shown all the same.
void frmMain::ShowNoTopic()
{
    CurrentTopic = cTopic();
    m_storedTopic = StoredTopic();
    LeaveKeptTopic();
    DisableEditing();
    ResetStatusBar();
    labActElement->setText(QString());
    dEdit->setBrowseMode(true);
    ClearEditor();
}

TreeNode *frmMain::Successor(TreeNode *node)
{
    if (TreeNode *previous = node->Previous())
        return previous;
    if (TreeNode *next = node->Next())
        return next;
    return node->Parent();
}

bool frmMain::Holds(const TreeNode *ancestor, const TreeNode *node)
{
    for (; node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

void frmMain::RemoveNode(TreeNode *node, const std::optional<StoredTopic> &successorRead)
{
    TreeNode *successor = Successor(node);
    if (Holds(node, CurrentTopic.TreeNode()))
        ShowNoTopic();
    if (Holds(node, DragNode))
        DragNode = nullptr;
    if (Holds(node, CurrentChapter.TreeNode()))
        CurrentChapter.setTreeNode(nullptr);
    trvBook->Remove(node);
    trvBook->setCurrentItem(successor);
    clickOnTopic(successor, successorRead);
}

} // namespace author
