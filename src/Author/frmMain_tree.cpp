// The book tree of Author's main window.
#include "Author/frmMain.h"

#include "store/BookElements.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

namespace author {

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
    cTreeView treeView;
    treeView.SetTree(trvBook, BookTreePictures::mainTree());
    treeView.ClearTree();
    cSAXTreeBuilder builder;
    builder.SetTreeView(&treeView);
    return BookElements::readWholeBook(CurrentProject.getBookFile(), builder);
}

} // namespace author
