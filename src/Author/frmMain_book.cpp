// The book pop-up's Insert Book and Delete Book in Author's main window: a
// new project written from the new-book dialog, and an empty book's files
// removed again, with the folders Insert Book made while nothing else is in
// them.
#include "Author/frmMain.h"

#include "Author/frmBook.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/ProgramProfile.h"
#include "store/BookRemoval.h"
#include "store/NewProject.h"
#include "store/cBook.h"
#include "store/cOKorCancel.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cTreeView.h"

namespace author {

void frmMain::mnuInsertBook_Click()
{
    CreateBook();
    if (ProjectIsOpen())
        EnableProject();
}

void frmMain::CreateBook()
{
    cBook book;
    cOKorCancel answer;
    frmBook form(this);
    form.BookProperties(book);
    form.OKorCancel(answer);
    dialogs().showModal(form);
    if (!answer.Change())
        return;
    const QString projectFile = book.ProjectFile();
    if (!mCommon::HasFreeSpace(projectFile)) {
        dialogs().msgBox(mCommon::FreeSpaceMessage(projectFile), Dialogs::Exclamation);
        return;
    }
    try {
        NewProject::write(book);
    } catch (const VellumorError &error) {
        AbandonOpen();
        dialogs().msgBox(QStringLiteral("Error! Project was not created!\r\n\r\n") + error.description(),
                         Dialogs::Critical);
        return;
    }
    // The load tells its own failure. The new project is held as an opened
    // one is: marked in use and listed in its lock file for the others.
    FollowProject(projectFile);
    if (!CurrentProject.Load(projectFile) || !mCommon::TakeProject(projectFile, ProgramProfile::author().title)) {
        AbandonOpen();
        return;
    }
    m_projectOpen = true;
    mCommon::CurrentLanguage = CurrentProject.GetMainLangAbbrev();
    cTreeView filler;
    filler.SetTree(trvBook, BookTreePictures::mainTree());
    TreeNode *root = filler.AddBook(book.Title());
    m_watch.seeBook(ProjectWatch::bookFiles(CurrentProject));
    ShowProjectCaption();
    SetEditorBaseFolder();
    clickOnTopic(root);
}

void frmMain::mnuDeleteBook_Click()
{
    const TreeNode *node = CurrentChapter.TreeNode();
    if (!node)
        return;
    // The chapter list is asked too: a chapter the tree cannot show still has a file.
    cStack chapters;
    CurrentProject.getChapterFiles(chapters);
    if (node->Children() > 0 || chapters.Count() > 0) {
        dialogs().msgBox(QStringLiteral("Book is not empty and may be not deleted!"), Dialogs::Exclamation);
        return;
    }
    // Said before the project is closed: it stays open then.
    if (const QString held = BookRemoval::heldElsewhere(CurrentProject.GetProjectFile()); !held.isEmpty()) {
        dialogs().msgBox(held, Dialogs::Exclamation);
        return;
    }
    if (dialogs().msgBox(QStringLiteral("Delete book?"), Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2) == Dialogs::Yes)
        DeleteBook();
}

void frmMain::DeleteBook()
{
    const QString projectFile = CurrentProject.GetProjectFile();
    // As at start-up, without a project to open: the project is closed.
    Form_Load({});
    if (ProjectIsOpen())
        return;
    // Another program may have given the book a chapter, or opened the
    // project, while the question was open: the files as they are now decide.
    try {
        if (const QString kept = BookRemoval::remove(projectFile); !kept.isEmpty())
            dialogs().msgBox(kept, Dialogs::Exclamation);
    } catch (const VellumorError &error) {
        ShowCommandError(error);
    }
}

} // namespace author
