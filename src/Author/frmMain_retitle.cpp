// Retitling chapters and subchapters, and the book's properties, in
// Author's main window: the current language's title in the chapter file,
// the chapter list's entry of a top-level chapter, the book file's values.
#include "Author/frmMain.h"

#include "Author/frmBookProperties.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "store/StagedRewrite.h"
#include "store/StructureCommand.h"
#include "store/cBook.h"
#include "store/cBookFile.h"
#include "store/cOKorCancel.h"
#include "store/cSAXFileChangeChapterUpdate.h"
#include "store/mCommon.h"
#include "store/tree/cTreeView.h"

#include <optional>

namespace author {

namespace {

const QString ChapterCaption = QStringLiteral("Chapter Title");
const QString ChapterLabel = QStringLiteral("Chapter title");
const QString OK = QStringLiteral("OK");

} // namespace

bool frmMain::RetitleIn(TreeNode *node, qint32 action, const QString &title, const QString &taken)
{
    // A top-level chapter's title keys its entry of the chapter list: both change together.
    StagedRewrite change(CurrentProject.GetProjectFile(), QStringLiteral("Retitling the chapter \"%1\"").arg(title));
    if (action == RetitleChapter)
        JoinUnlocked(change);
    const QString chapterFile = ChapterFile(node);
    // Retitled only as its file shows it now: another program's new title stays.
    change.hold(chapterFile);
    cSAXFileChangeChapterUpdate filter;
    filter.Action(action);
    filter.SubID(cTreeView::ElementID(node));
    filter.xmlIn(title);
    filter.Lang(mCommon::CurrentLanguage);
    filter.CutElement(action == RetitleSubchapter ? QStringLiteral("subchapter") : QStringLiteral("chapter"));
    // Decided from the pass of the rewrite itself: a refusal lets the change go unstaged.
    // A subchapter's siblings are in its file, a top-level chapter's in the book.
    ElementNow now = ElementOf(node);
    filter.Observe(now);
    std::optional<ElementNow> parent;
    if (action == RetitleSubchapter)
        filter.Observe(parent.emplace(ElementOf(node->Parent())));
    const WorkFile::Result staged = change.stage(chapterFile, filter);
    CheckStaged(staged, now, node, false);
    if (parent)
        CheckTitleFreeAmong(node->Parent(), TitlesNow::of(*parent), title, node->Key(), taken);
    else
        CheckTitleFree(node->Parent(), title, node->Key(), taken);
    if (!Staged(staged, change))
        return false;
    if (action == RetitleChapter)
        CurrentProject.RetitleChapter(node->Key(), title);
    return Committed(change);
}

void frmMain::RenameSubchapter()
{
    TreeNode *node = CurrentChapter.TreeNode();
    if (!node || !FreeSpaceLeft())
        return;
    QString title = node->text();
    if (!AskTitle(title, ChapterCaption, ChapterLabel, OK) || title.isEmpty() || title == node->text())
        return;
    const QString taken = QStringLiteral("Chapter with same name already exists! Chapter can not be renamed!");
    if (!RetitleIn(node, RetitleSubchapter, title, taken))
        return;
    node->setText(title);
    clickOnTopic(node);
}

void frmMain::RetitleBookChapter()
{
    TreeNode *node = CurrentChapter.TreeNode();
    if (!node || !FreeSpaceLeft())
        return;
    QString title = node->text();
    if (!AskTitle(title, ChapterCaption, ChapterLabel, OK) || title.isEmpty())
        return;
    const QString taken = QStringLiteral("Chapter with same title already exists! Properties can not be changed!");
    if (!RetitleIn(node, RetitleChapter, title, taken))
        return;
    node->setText(title);
    clickOnTopic(node);
}

void frmMain::EditBookProperties()
{
    TreeNode *node = CurrentChapter.TreeNode();
    if (!node || !FreeSpaceLeft())
        return;
    cBookFile bookFile;
    // The load has shown why it failed: there is nothing to edit.
    if (!bookFile.Load(CurrentProject.getBookFile(), CurrentProject.GetProjectFile()))
        return;
    cBook book;
    bookFile.getProperties(book, QString());
    cOKorCancel answer;
    frmBookProperties form(this);
    form.BookProperties(book);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    if (!answer.Change())
        return;
    bookFile.setProperties(book, QString());
    node->setText(book.Title());
    clickOnTopic(node);
}

void frmMain::mnuChapterProperties_Click()
{
    const TreeNode *node = CurrentChapter.TreeNode();
    if (!node || !node->Parent())
        return;
    try {
        if (node->Parent()->Tag == QLatin1String("book"))
            RetitleBookChapter();
        else if (node->Parent()->Tag == QLatin1String("chapter"))
            RenameSubchapter();
    } catch (const VellumorError &error) {
        ShowCommandError(error);
    }
}

void frmMain::mnuBookProperties_Click()
{
    try {
        EditBookProperties();
    } catch (const VellumorError &error) {
        ShowCommandError(error);
    }
}

} // namespace author
