// The chapter commands of Author's main window: subchapters inserted and
// deleted inside their chapter file, top-level chapters inserted and deleted
// with their chapter file, the book file's entity and the chapter list. The
// tree and the chapter list change only after the files did.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/ProgramProfile.h"
#include "store/StagedRewrite.h"
#include "store/StructureCommand.h"
#include "store/cSAXBookHandler.h"
#include "store/cSAXFileChangeChapter.h"
#include "store/cStack.h"
#include "store/mTemplates.h"
#include "store/tree/cTreeView.h"

#include <QFileInfo>

namespace author {

namespace {

const QString ChapterTag = QStringLiteral("chapter");
const QString BookTag = QStringLiteral("book");
const QString ChapterCaption = QStringLiteral("Chapter Title");
const QString NewChapterLabel = QStringLiteral("Insert new chapter title");
// The project's chapter list is a stack of at most this many entries.
constexpr int MostChapters = 20;

bool isTopLevelChapter(const TreeNode *node)
{
    return node->Parent() && node->Parent()->Tag == BookTag;
}

} // namespace

bool frmMain::ChapterCommand(qint32 command, const QString &fragment, const QString &title, const QString &id)
{
    try {
        TreeNode *node = CurrentChapter.TreeNode();
        if (!node || !FreeSpaceLeft())
            return false;
        if (node->Tag == BookTag)
            return command == InsertChapterInto && InsertBookChapter(command);
        if (isTopLevelChapter(node) && (command == InsertChapterBefore || command == InsertChapterAfter))
            return InsertBookChapter(command);
        if (isTopLevelChapter(node) && command == DeleteChapter)
            return DeleteBookChapter();
        if (command == DeleteChapter)
            return DeleteSubchapter();
        return InsertSubchapter(command, fragment, title, id);
    } catch (const VellumorError &error) {
        ShowCommandError(error);
        return false;
    }
}

bool frmMain::DeleteSubchapter()
{
    TreeNode *node = CurrentChapter.TreeNode();
    cSAXFileChangeChapter filter;
    filter.Action(DeleteChapter);
    filter.SubID(node->Key());
    filter.CutElement(QStringLiteral("subchapter"));
    return RemoveFromChapterFile(ChapterFile(node), filter, node);
}

bool frmMain::InsertSubchapter(qint32 command, const QString &fragment, const QString &fragmentTitle,
                               const QString &fragmentId)
{
    TreeNode *node = CurrentChapter.TreeNode();
    QString title = fragmentTitle;
    QString id = fragmentId;
    QString text = fragment;
    const QString taken = QStringLiteral("Chapter with same name already exists! Chapter can not be inserted!");
    if (fragment.isEmpty() && !AskTitle(title, ChapterCaption, NewChapterLabel))
        return false;
    // A new subchapter's counter and the chapter file change together, as
    // the project file has its chapters and languages now.
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Inserting the chapter \"%1\"").arg(title));
    JoinUnlocked(change);
    const QString chapterFile = ChapterFile(node);
    if (fragment.isEmpty()) {
        cStack languages;
        CurrentProject.getLanguages(languages);
        id = CurrentProject.getNewSubchapterID();
        text = mTemplates::NewSubchapterText(id, title, languages);
    }
    cSAXFileChangeChapter filter;
    filter.Action(command);
    filter.SubID(cTreeView::ElementID(node));
    filter.CutElement(command == InsertChapterInto && isTopLevelChapter(node) ? ChapterTag : QStringLiteral("subchapter"));
    filter.xmlIn(text);
    if (!InsertIntoChapterFile(change, chapterFile, filter, node, command == InsertChapterInto ? node : node->Parent(),
                               title, id, taken))
        return false;
    clickOnTopic(AddChapterNode(command, node, id, title));
    return true;
}

TreeNode *frmMain::AddChapterNode(qint32 command, TreeNode *relative, const QString &id, const QString &title)
{
    const TreeView::Relationship relationship = command == InsertChapterBefore  ? TreeView::Previous
                                                : command == InsertChapterAfter ? TreeView::Next
                                                                                : TreeView::Child;
    TreeNode *node = NewChapterNode(relative, relationship, id, title);
    trvBook->setCurrentItem(node);
    return node;
}

TreeNode *frmMain::NewChapterNode(TreeNode *relative, TreeView::Relationship relationship, const QString &id,
                                  const QString &title)
{
    const ProgramProfile::TreePictures &pictures = ProgramProfile::author().treePictures;
    TreeNode *node = trvBook->Add(relative, relationship, id, title, pictures.chapter);
    node->setExpandedImage(pictures.chapterOpen);
    node->Tag = ChapterTag;
    return node;
}

bool frmMain::CheckChapterRoom()
{
    cStack chapters;
    CurrentProject.getChapterFiles(chapters);
    if (chapters.Count() < MostChapters)
        return true;
    dialogs().msgBox(QStringLiteral("A book can not hold more than %1 chapters! Chapter can not be inserted!")
                         .arg(MostChapters),
                     Dialogs::Exclamation);
    return false;
}

bool frmMain::InsertBookChapter(qint32 command)
{
    TreeNode *node = CurrentChapter.TreeNode();
    if (!CheckChapterRoom())
        return false;
    QString title;
    const QString taken = QStringLiteral("Chapter with same title already exists! Chapter can not be inserted!");
    if (!AskTitle(title, ChapterCaption, NewChapterLabel))
        return false;
    // The new chapter file, the book's entity, the chapter list and the
    // chapter counter change together, as the project file has its
    // chapters and languages now.
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Inserting the chapter \"%1\"").arg(title));
    JoinUnlocked(change);
    // The chapter it goes beside is still in the book, and the book's
    // chapters, as the project file lists them now, bear no such title.
    if (command != InsertChapterInto)
        ChapterFile(node);
    CheckTitleFree(command == InsertChapterInto ? node : node->Parent(), title, QString(), taken);
    cStack languages;
    CurrentProject.getLanguages(languages);
    const QString text = mTemplates::NewChapterText(title, languages);
    // A file of the new name that the book does not list (left behind, or
    // put there by hand) is never overwritten: the next free identifier is
    // taken instead.
    QString id;
    QString fileName;
    QString chapterFile;
    do {
        id = CurrentProject.getNewChapterID();
        fileName = id + QStringLiteral(".xml");
        chapterFile = CurrentProject.GetProjectFolder() + fileName;
    } while (QFileInfo::exists(chapterFile) || QFileInfo(chapterFile).isSymLink());
    cSAXBookHandler handler;
    handler.NewChapterID(id);
    if (command != InsertChapterInto)
        handler.CurrentChapterID(node->Key());
    handler.FileName(fileName);
    handler.Command(command);
    if (!Staged(change.stage(chapterFile, text + QStringLiteral("\r\n")), change)
        || !Staged(change.stage(CurrentProject.getBookFile(), handler), change, QStringLiteral("book file")))
        return false;
    CurrentProject.InsertChapter(title, id, fileName);
    if (!Committed(change))
        return false;
    clickOnTopic(AddChapterNode(command, node, id, title));
    return true;
}

bool frmMain::DeleteBookChapter()
{
    TreeNode *node = CurrentChapter.TreeNode();
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Deleting the chapter \"%1\"").arg(node->text()));
    // Whether the chapter is there and empty is read from its file, under the change's locks.
    JoinUnlocked(change);
    const QString chapterFile = ChapterFile(node);
    change.hold(chapterFile);
    CheckInFile(node, chapterFile, true);
    cSAXBookHandler handler;
    handler.NewChapterID(node->Key());
    handler.Command(DeleteChapter);
    if (!Staged(change.stage(CurrentProject.getBookFile(), handler), change, QStringLiteral("book file")))
        return false;
    CurrentProject.RemoveChapter(node->Key());
    // Last: a book and a chapter list that no longer name the file.
    if (IsPlainProjectFile(chapterFile))
        change.remove(chapterFile);
    if (!Committed(change))
        return false;
    RemoveNode(node);
    return true;
}

bool frmMain::IsPlainProjectFile(const QString &path) const
{
    const QFileInfo file(path);
    return file.isFile() && !file.isSymLink()
        && file.absolutePath() == QFileInfo(CurrentProject.GetProjectFolder()).absolutePath();
}

void frmMain::mnuInsertChapterBefore_Click()
{
    ChapterCommand(InsertChapterBefore);
}

void frmMain::mnuInsertChapterAfter_Click()
{
    ChapterCommand(InsertChapterAfter);
}

void frmMain::mnuInsertChapter_Click()
{
    ChapterCommand(InsertChapterInto);
}

void frmMain::mnuInsertChapterToBook_Click()
{
    ChapterCommand(InsertChapterInto);
}

void frmMain::mnuDeleteChapter_Click()
{
    const TreeNode *node = CurrentChapter.TreeNode();
    if (!node)
        return;
    const QString quoted = QStringLiteral("\"") + node->text() + QStringLiteral("\"");
    if (node->Children() > 0) {
        dialogs().msgBox(QStringLiteral("Chapter ") + quoted + QStringLiteral(" is not empty and may be not deleted!"),
                         Dialogs::Exclamation);
        return;
    }
    if (dialogs().msgBox(QStringLiteral("Delete chapter ") + quoted + QStringLiteral("?"),
                         Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2)
        == Dialogs::Yes)
        ChapterCommand(DeleteChapter);
}

} // namespace author
