// The topic commands of Author's main window: delete, insert before, after
// and into a chapter, the lock toggle and the topic pop-up's items. Each
// rewrites the chapter file once through the work file and changes the tree
// only after the rewrite replaced the file.
#include "Author/frmMain.h"

#include "Author/frmTopicTitle.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/error/WaitCancelled.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/StatusPanel.h"
#include "store/SingleFileWrite.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/StructureCommand.h"
#include "store/cOKorCancel.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"
#include "store/cStack.h"
#include "store/cString.h"
#include "store/mCommon.h"
#include "store/mTemplates.h"
#include "store/tree/cTreeView.h"

#include <utility>

namespace author {

namespace {

// The state a locked topic carries; mnuComplete_Click compares the current state with it to decide
// which way the toggle goes.
const QString Complete = QStringLiteral("complete");
// Both the Tag of every topic node in the book tree and the element name the topic filters cut.
const QString TopicTag = QStringLiteral("topic");

} // namespace

// Every topic command enters here. It picks the node it acts on, stops when there is no node or
// too little disk space, and sends the command to its worker. A VellumorError thrown anywhere
// inside is shown by ShowCommandError and turned into false, so callers only see success or
// failure.
bool frmMain::TopicCommand(qint32 command, const QString &fragment, const QString &fragmentTitle,
                           const QString &fragmentId)
{
    try {
        // Inserting into a chapter acts on the current chapter; the other commands act on the
        // current topic.
        TreeNode *node = command == InsertTopicInto ? CurrentChapter.TreeNode() : CurrentTopic.TreeNode();
        if (!node || !FreeSpaceLeft())
            return false;
        // Makes the topic the tree's current item before the command works on it; an insertion
        // into a chapter leaves the selection as it is.
        if (command != InsertTopicInto)
            trvBook->setCurrentItem(node);
        const QString chapterFile = ChapterFile(node);
        // The fragment arguments are used only by the insert commands; any other command value
        // does nothing and returns false.
        switch (command) {
        case SaveTopic: return SaveShownTopic(chapterFile);
        case DeleteTopic: return DeleteShownTopic(chapterFile);
        case InsertTopicBefore:
        case InsertTopicAfter:
        case InsertTopicInto: return InsertTopic(command, fragment, fragmentTitle, fragmentId);
        default: return false;
        }
    } catch (const VellumorError &error) {
        ShowCommandError(error);
        return false;
    }
}

// Checked at the project file's location, before any command writes. When space is short the user
// is told why and false stops the command.
bool frmMain::FreeSpaceLeft()
{
    const QString projectFile = CurrentProject.GetProjectFile();
    if (mCommon::HasFreeSpace(projectFile))
        return true;
    dialogs().msgBox(mCommon::FreeSpaceMessage(projectFile), Dialogs::Exclamation);
    return false;
}

// Every write of a command is whole or not at all: a failed one changed nothing.
void frmMain::ShowCommandError(const VellumorError &error)
{
    // A wait the user cancelled is not an error to report.
    if (WaitCancelled::is(error))
        return;
    // A refused write shows its own description as the unchanged message, with no further reason.
    if (error.number() == StoreError::Refused) {
        dialogs().msgBox(MessageText::unchanged(error.description(), QString()), Dialogs::Exclamation);
        return;
    }
    // A taken title is shown as its description alone, because that text already says what cannot
    // be done.
    if (error.number() == StoreError::TitleTaken) {
        dialogs().msgBox(error.description(), Dialogs::Exclamation);
        return;
    }
    // Any other error gets the generic sentence, with the error's description given as the reason.
    dialogs().msgBox(MessageText::unchanged(QStringLiteral("Error! The command can not be carried out."), error.description()),
                     Dialogs::Critical);
}

// Shows the message, a blank line, then the exception's description.
void frmMain::ShowFailure(const QString &message, const std::exception &error, int style)
{
    dialogs().msgBox(message + QStringLiteral("\r\n\r\n") + VellumorError::describe(error), style);
}

// The title goes in and out through the reference. An empty caption, description or button keeps
// the form's own text. On Cancel the function returns false and the title stays as passed.
bool frmMain::AskTitle(QString &title, const QString &caption, const QString &description, const QString &button)
{
    cString box;
    box.setTextString(title);
    cOKorCancel answer;
    frmTopicTitle form(this);
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    if (!description.isEmpty())
        form.setDescription(description);
    if (!button.isEmpty())
        form.setInsertCaption(button);
    form.TopicTitle(box);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    if (!answer.Change())
        return false;
    title = box.TextString();
    return true;
}

// Deletes a node's element from the chapter file in one locked pass. The same pass checks the
// element and extracts the text of the topic that will be shown next. The tree changes only after
// the file was replaced.
bool frmMain::RemoveFromChapterFile(const QString &chapterFile, cSAXFileChange &filter, TreeNode *node)
{
    // An empty replacement: the cut element is removed, not rewritten.
    filter.xmlIn(QString());
    // Decided from the pass of the rewrite itself, under its lock; told once it is let go.
    ElementNow now = ElementOf(node);
    filter.Observe(now);
    // The topic shown next is cut in that pass too: its text stays as it is.
    TreeNode *successor = Successor(node);
    // Only a topic successor is extracted; a chapter that follows gets an empty identifier and no
    // observer.
    const bool showsTopic = successor && successor->Tag == TopicTag;
    cSAXTopicExtractor next;
    next.CutElement(TopicTag);
    next.TopicID(showsTopic ? successor->Key() : QString());
    if (showsTopic)
        filter.Observe(next);
    const QString projectFile = CurrentProject.GetProjectFile();
    std::optional<WorkFile> work;
    WorkFile::Result result = WorkFile::Failed;
    {
        // The write lock lasts only for this block, so Rewritten's message appears after the lock
        // is released.
        const SingleFileWrite write(projectFile, chapterFile);
        work.emplace(WorkFile::ofProject(projectFile, chapterFile));
        // A refused write leaves the result as Failed, and Rewritten reports that the file can not
        // be rewritten.
        if (!work->refusedBy(write)) {
            const WorkFile::Result staged = work->stage(chapterFile, filter);
            try {
                // CheckStaged may throw. The staged work file is removed first, and the error then
                // goes on to TopicCommand's handler.
                CheckStaged(staged, now, node, node->Tag != TopicTag);
            } catch (...) {
                work->remove();
                throw;
            }
            result = work->commit(staged, chapterFile);
        }
    }
    if (!Rewritten(result, *work))
        return false;
    RemoveNode(node, showsTopic ? std::optional(StoredTopic::ofPass(chapterFile, successor->Key(), next.xmlOutput()))
                                : std::nullopt);
    return true;
}

// Stages the insertion and checks that the place and its parent are still as the tree shows them.
// The title check uses the parent's titles as this pass read them. When parent equals relative
// (insert into a chapter), one observer serves both.
bool frmMain::InsertIntoChapterFile(StagedRewrite &change, const QString &chapterFile, cSAXFileChange &filter,
                                    TreeNode *relative, TreeNode *parent, const QString &title, const QString &id,
                                    const QString &taken)
{
    ElementNow place = ElementOf(relative);
    ElementNow inside = ElementOf(parent);
    filter.Observe(place);
    if (parent != relative)
        filter.Observe(inside);
    const WorkFile::Result staged = change.stage(chapterFile, filter);
    CheckStaged(staged, place, relative, false);
    // Titles are checked only when staging succeeded, because otherwise the pass gathered nothing
    // to compare with.
    if (staged == WorkFile::Staged)
        CheckTitleFreeAmong(parent, TitlesNow::of(parent == relative ? place : inside), title, id, taken);
    return Staged(staged, change) && Committed(change, QStringLiteral("chapter file"));
}

// Only Replaced counts as success. NotFound and the other results are reported through
// TellUnchanged with the work file's reason.
bool frmMain::Rewritten(WorkFile::Result result, const WorkFile &work, const QString &file)
{
    if (result == WorkFile::Replaced)
        return true;
    TellUnchanged(result == WorkFile::NotFound, work.errorString(), file);
    return false;
}

// Same as Rewritten, but for a staged change whose commit still lies ahead.
bool frmMain::Staged(WorkFile::Result result, const StagedRewrite &change, const QString &file)
{
    if (result == WorkFile::Staged)
        return true;
    TellUnchanged(result == WorkFile::NotFound, change.errorString(), file);
    return false;
}

bool frmMain::Committed(StagedRewrite &change, const QString &file)
{
    if (change.commit())
        return true;
    TellUnchanged(false, change.errorString(), file);
    return false;
}

// NotFound says the target was missing in the file; every other failure says the file can not be
// rewritten. Both add the reason and say nothing changed.
void frmMain::TellUnchanged(bool notFound, const QString &reason, const QString &file)
{
    QString message = notFound ? QStringLiteral("What was to be changed has not been found in the ") + file + QStringLiteral("!")
                               : QStringLiteral("The ") + file + QStringLiteral(" can not be rewritten!");
    dialogs().msgBox(MessageText::unchanged(message, reason), Dialogs::Exclamation);
}

// Removes the shown topic, found by its identifier, from its chapter file.
bool frmMain::DeleteShownTopic(const QString &chapterFile)
{
    TreeNode *node = CurrentTopic.TreeNode();
    cSAXFileChangeTopic filter;
    filter.TopicID(CurrentTopic.ID());
    filter.Action(DeleteTopic);
    filter.CutElement(TopicTag);
    return RemoveFromChapterFile(chapterFile, filter, node);
}

// With a fragment, the caller supplies the title, identifier and text. Without one, the title is
// asked for, and a new identifier and template text are made inside the change. The filter targets
// the chapter's element when inserting into a chapter, and the current topic otherwise.
bool frmMain::InsertTopic(qint32 command, const QString &fragment, const QString &fragmentTitle,
                          const QString &fragmentId)
{
    QString title = fragmentTitle;
    QString id = fragmentId;
    QString text = fragment;
    const QString taken = QStringLiteral("Topic with same name already exists! Topic can not be inserted!");
    TreeNode *relative = command == InsertTopicInto ? CurrentChapter.TreeNode() : CurrentTopic.TreeNode();
    // Cancelling the title prompt returns before any change is begun.
    if (fragment.isEmpty() && !AskTitle(title))
        return false;
    // A new topic's counter and the chapter file change together, as the
    // project file has its chapters and languages now.
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Inserting the topic \"%1\"").arg(title));
    JoinUnlocked(change);
    const QString chapterFile = ChapterFile(relative);
    if (fragment.isEmpty()) {
        cStack languages;
        CurrentProject.getLanguages(languages);
        // Taken inside the change, so a cancelled or refused insertion uses no identifier.
        id = CurrentProject.getNewTopicID();
        text = mTemplates::NewTopicText(id, title, languages);
    }
    cSAXFileChangeTopic filter;
    filter.Action(command);
    filter.xmlIn(text);
    if (command == InsertTopicInto) {
        TreeNode *chapter = CurrentChapter.TreeNode();
        filter.TopicID(cTreeView::ElementID(chapter));
        // A chapter whose parent is a chapter is a subchapter element in the file.
        const bool subchapter = chapter->Parent() && chapter->Parent()->Tag == QLatin1String("chapter");
        filter.CutElement(subchapter ? QStringLiteral("subchapter") : QStringLiteral("chapter"));
    } else {
        filter.TopicID(CurrentTopic.ID());
        filter.CutElement(TopicTag);
    }
    // Titles must be free among the chapter's topics for an insertion into it, and among the
    // topic's siblings otherwise.
    if (!InsertIntoChapterFile(change, chapterFile, filter, relative,
                               command == InsertTopicInto ? relative : relative->Parent(), title, id, taken))
        return false;
    TreeNode *added = AddTopicNode(command, id, title);
    // A fragment holding a subchapter gets its node, but no topic is opened for it.
    if (!fragment.contains(QLatin1String("<subchapter")))
        clickOnTopic(added, StoredTopic::ofPass(chapterFile, id, text));
    return true;
}

// Before maps to Previous, After to Next and Into to Child of the same relative node TopicCommand
// used. The new node starts with the uncomplete pictures and becomes the current item.
TreeNode *frmMain::AddTopicNode(qint32 command, const QString &id, const QString &title)
{
    TreeNode *relative = command == InsertTopicInto ? CurrentChapter.TreeNode() : CurrentTopic.TreeNode();
    const TreeView::Relationship relationship = command == InsertTopicBefore  ? TreeView::Previous
                                                : command == InsertTopicAfter ? TreeView::Next
                                                                              : TreeView::Child;
    TreeNode *node = trvBook->Add(relative, relationship, id, title);
    node->Tag = TopicTag;
    SetTopicPictures(node, false);
    trvBook->setCurrentItem(node);
    return node;
}

// Complete topics and the others get distinct normal and selected images from the Author profile.
void frmMain::SetTopicPictures(TreeNode *node, bool complete)
{
    const ProgramProfile::TreePictures &pictures = ProgramProfile::author().treePictures;
    node->setImage(complete ? pictures.topicComplete : pictures.topicUncomplete);
    node->setSelectedImage(complete ? pictures.topicCompleteSelected : pictures.topicUncompleteSelected);
}

bool frmMain::mnuSave_Click()
{
    // A topic that may be saved is saved, changed or not (a save without a
    // change leaves its file as it is); the item is on for a change only.
    if (!SaveAvailable)
        return false;
    // Cleared first, so only a mark set during this save counts; std::exchange below reads it and
    // clears it again.
    m_pageMarkedSaved = false;
    const bool saved = TopicCommand(SaveTopic);
    // A page just marked saved has nothing to save unless it told of a
    // change since: Save goes off without waiting for the mark's answer. A
    // change it tells of later turns Save on again at its pass.
    if (saved && std::exchange(m_pageMarkedSaved, false) && !dEdit->changedSinceSaved())
        ShowSaveItem(false);
    else
        ShowSaveState();
    return saved;
}

void frmMain::mnuInsertTopicBefore_Click()
{
    TopicCommand(InsertTopicBefore);
}

void frmMain::mnuInsertTopicAfter_Click()
{
    TopicCommand(InsertTopicAfter);
}

void frmMain::mnuInsertTopic_Click()
{
    TopicCommand(InsertTopicInto);
}

void frmMain::mnuDeleteTopic_Click()
{
    const TreeNode *node = CurrentTopic.TreeNode();
    if (!node)
        return;
    // The default button is No, so pressing Enter keeps the topic.
    if (dialogs().msgBox(QStringLiteral("Delete topic \"") + node->text() + QStringLiteral("\"?"),
                         Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2)
        == Dialogs::Yes)
        TopicCommand(DeleteTopic);
}

void frmMain::mnuComplete_Click()
{
    TreeNode *node = CurrentTopic.TreeNode();
    if (!node)
        return;
    // StateChanged flips on every click, so two clicks bring it back to its old value.
    StateChanged = !StateChanged;
    // The item checks itself when chosen: the topic's state tells which way to go.
    const bool lock = CurrentTopic.State() != Complete;
    mnuComplete->setChecked(lock);
    CurrentTopic.setState(lock ? Complete : QStringLiteral("uncomplete"));
    SetTopicPictures(node, lock);
    ShowTopicState();
    dEdit->setBrowseMode(lock);
    if (lock) {
        DisableEditing();
        EnableBrowsing();
        // Save is enabled while locked, with editing off.
        EnableSave();
    } else {
        EnableEditing();
        ShowSaveState();
    }
}

void frmMain::mnuIndex_Click()
{
    // This handler only raises the flag.
    IndexRequested = true;
}

} // namespace author
