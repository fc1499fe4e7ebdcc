// The two tables of contents of Translator's main window: the source tree
// in the main language and the target tree in the target language, built
// from the same book file so that their nodes pair by position.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/ProgramProfile.h"
#include "store/BookElements.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QTreeWidgetItemIterator>

namespace translator {

namespace {

// The children of the tree's root: the top-level chapters.
QList<TreeNode *> chaptersOf(const TreeView &tree)
{
    QList<TreeNode *> chapters;
    const QList<TreeNode *> roots = tree.topLevelNodes();
    for (int i = 0; !roots.isEmpty() && i < roots.first()->Children(); ++i)
        chapters << roots.first()->Child(i);
    return chapters;
}

} // namespace

QList<TreeNode *> frmMain::NodesInOrder(const TreeView &tree)
{
    QList<TreeNode *> nodes;
    for (QTreeWidgetItemIterator it(const_cast<TreeView *>(&tree)); *it; ++it)
        nodes << static_cast<TreeNode *>(*it);
    return nodes;
}

TreeNode *frmMain::NodeByKey(const TreeView &tree, const QString &key)
{
    return key.isEmpty() ? nullptr : tree.node(key);
}

bool frmMain::BuildBookTree(const QString &language, bool target)
{
    TreeView *tree = target ? trvOther : trvEnglish;
    if (target)
        TargetTreeLanguage = language;
    cTreeView filler(ProgramProfile::translator());
    filler.SetTree(tree, BookTreePictures::translatorTree());
    filler.ClearTree();
    cSAXTreeBuilder builder;
    builder.SetTreeView(&filler);
    builder.Language(language);
    bool read = false;
    try {
        read = BookElements::readWholeBook(CurrentProject->getBookFile(), builder);
    } catch (const VellumorError &error) {
        dialogs().msgBox(error.description(), Dialogs::Critical);
    }
    if (!read)
        return false;
    const QList<TreeNode *> chapters = chaptersOf(*tree);
    if (target) {
        // Chapters pair by position with the source tree's, whose keys were looked up.
        const QList<TreeNode *> sources = chaptersOf(*trvEnglish);
        for (int i = 0; i < chapters.size() && i < sources.size(); ++i)
            chapters[i]->setKey(sources[i]->Key());
    } else {
        for (TreeNode *chapter : chapters)
            chapter->setKey(CurrentProject->getChapterID(chapter->text()));
    }
    return true;
}

void frmMain::EnsureTargetToC()
{
    if (trvOther->topLevelItemCount() == 0 || TargetTreeLanguage != GetTargetLang())
        BuildBookTree(GetTargetLang(), true);
}

void frmMain::SyncExpanded(bool toTarget)
{
    if (trvOther->topLevelItemCount() == 0)
        return;
    const QList<TreeNode *> source = NodesInOrder(*trvEnglish);
    const QList<TreeNode *> target = NodesInOrder(*trvOther);
    const QList<TreeNode *> &from = toTarget ? source : target;
    const QList<TreeNode *> &to = toTarget ? target : source;
    TreeView *toTree = toTarget ? trvOther : trvEnglish;
    // The root (position 0) keeps its state.
    for (int i = 1; i < source.size() && i < target.size(); ++i) {
        if (source[i]->Tag != QLatin1String("topic"))
            to[i]->setExpanded(from[i]->isExpanded());
        if (from[i]->isSelected())
            toTree->setCurrentItem(to[i]);
    }
}

} // namespace translator
