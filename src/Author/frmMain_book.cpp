// The book node's Delete Book command in Author's main window: an empty
// book's files go, the project folder stays.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileAttributes.h"
#include "store/cStack.h"

#include <QFile>

namespace author {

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
    if (dialogs().msgBox(QStringLiteral("Delete book?"), Dialogs::YesNo | Dialogs::Exclamation) == Dialogs::Yes)
        DeleteBook();
}

void frmMain::DeleteBook()
{
    const QString bookFile = CurrentProject.getBookFile();
    const QString projectFile = CurrentProject.GetProjectFile();
    // As at start-up, without a project to open: the project is closed.
    Form_Load({});
    if (ProjectIsOpen())
        return;
    RemoveProjectFile(bookFile);
    FileAttributes::setNormal(projectFile);
    QFile::remove(projectFile);
}

} // namespace author
