// The two tables of contents of Translator's main window: the source tree
// in the main language and the target tree in the target language, built
// from the same book file so that their nodes pair by key.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/xml/SaxFanOut.h"
#include "store/BookElements.h"
#include "store/mCommon.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QTreeWidgetItemIterator>

namespace translator {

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
    if (target)
        TargetTreeLanguage = language;
    return FillTrees({{target ? trvOther : trvEnglish, language}});
}

bool frmMain::BuildBookTrees(const QString &target)
{
    // The first look at the target tree then reads nothing more.
    TargetTreeLanguage = target;
    return FillTrees({{trvEnglish, mCommon::CurrentLanguage}, {trvOther, target}});
}

bool frmMain::FillTrees(const QList<TreeFill> &fills)
{
    std::vector<std::unique_ptr<cTreeView>> fillers;
    std::vector<std::unique_ptr<cSAXTreeBuilder>> builders;
    QList<SaxContentHandler *> handlers;
    for (const TreeFill &fill : fills) {
        fillers.push_back(std::make_unique<cTreeView>(ProgramProfile::translator()));
        builders.push_back(std::make_unique<cSAXTreeBuilder>());
        PrepareFill(*fillers.back(), *builders.back(), *fill.tree, fill.language, BookTreePictures::translatorTree());
        handlers << builders.back().get();
    }
    SaxFanOut trees(handlers);
    try {
        return BookElements::readWholeBook(CurrentProject->getBookFile(), trees);
    } catch (const VellumorError &error) {
        dialogs().msgBox(error.description(), Dialogs::Critical);
    }
    return false;
}

void frmMain::PrepareFill(cTreeView &filler, cSAXTreeBuilder &builder, TreeView &tree, const QString &language,
                          const QList<QIcon> &pictures)
{
    filler.SetTree(&tree, pictures);
    filler.ClearTree();
    // Every element under its title in the tree's language, or under its
    // main-language title, marked untranslated, where it has none in that
    // language: both trees hold the same nodes under the same keys.
    builder.Language(language);
    builder.FallbackLanguage(mCommon::CurrentLanguage);
    builder.SetTreeView(&filler);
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
    const TreeView &from = toTarget ? *trvEnglish : *trvOther;
    TreeView &to = toTarget ? *trvOther : *trvEnglish;
    // The root, the one node without a key, keeps its state.
    for (TreeNode *node : NodesInOrder(from)) {
        TreeNode *twin = NodeByKey(to, node->Key());
        if (!twin)
            continue;
        if (node->Tag != QLatin1String("topic"))
            twin->setExpanded(node->isExpanded());
        if (node->isSelected())
            to.setCurrentItem(twin);
    }
}

} // namespace translator
