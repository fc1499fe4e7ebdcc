#include "support/OtherSteps.h"

#include "support/SharedPrograms.h"

#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"
#include "services/frmNewLanguage.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

namespace OtherSteps {

namespace {

TreeNode *named(const TreeView &tree, const QString &keyOrTitle)
{
    if (TreeNode *node = tree.node(keyOrTitle))
        return node;
    const QList<QTreeWidgetItem *> found = tree.findItems(keyOrTitle, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : static_cast<TreeNode *>(found.first());
}

// The item of node's pop-up chosen, title typed into the title dialog it
// opens, or else the question it asks answered Yes.
bool popupCommand(ScriptedDialogs &script, TreeView &tree, const QString &node, const QString &item,
                  const QString &title = {})
{
    TreeNode *pressed = named(tree, node);
    if (!pressed)
        return false;
    script.choosePopupItem(item);
    if (title.isEmpty())
        script.answer(Dialogs::Yes);
    else
        SharedPrograms::typeTitle(script, title);
    tree.scrollToItem(pressed);
    const QPoint position = tree.visualItemRect(pressed).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, position);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, position);
    return true;
}

bool retitleTopic(author::frmMain &window, const QString &topic, const QString &title)
{
    if (!SharedPrograms::openTopic(window, topic))
        return false;
    HtmlNode *heading = window.dEdit->document().body()->firstChild();
    heading->firstChild()->setNodeValue(title);
    return QTest::qWaitFor([&window] { return window.dEdit->isChanged(); }, TestSupport::WaitLimit)
        && window.mnuSave_Click();
}

bool addLanguage(ScriptedDialogs &script, const QString &projectFile, const QString &name)
{
    cProject project;
    if (!project.Load(projectFile))
        return false;
    frmNewLanguage form;
    form.SetProject(project);
    SharedPrograms::addLanguage(script, name);
    dialogs().showModal(form);
    return project.Load(projectFile) && !project.getLanguageAbrev(name).isEmpty();
}

// The export with its questions answered: the unfinished topics Yes, a
// comment for the lock, the package's name.
bool exportTo(ScriptedDialogs &script, author::frmMain &window, const QString &package)
{
    script.answer(Dialogs::Yes).type(QStringLiteral("exported by the other program")).chooseSaveFile(package);
    window.ShowExport();
    return QFileInfo::exists(package);
}

// Holds the project as a program that has it open, saying "held" at once,
// until its standard input is closed.
bool hold(const QString &projectFile)
{
    if (!mCommon::TakeProject(projectFile, QStringLiteral("Translator")))
        return false;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    QFile input;
    if (input.open(stdin, QIODevice::ReadOnly))
        input.readAll();
    mCommon::ReleaseProject(projectFile);
    return true;
}

bool lock(const QString &projectFile, const QString &id)
{
    cProject project;
    if (!project.Load(projectFile))
        return false;
    project.SetLock(id, mCommon::CurrentStamp(), QStringLiteral("Sent for translation"));
    return project.GetLockID() == id;
}

} // namespace

bool run(ScriptedDialogs &script, const QString &projectFile, const QStringList &step)
{
    const QString name = step.value(0);
    if (name == QLatin1String("add-language"))
        return addLanguage(script, projectFile, step.value(1));
    if (name == QLatin1String("lock"))
        return lock(projectFile, step.value(1));
    if (name == QLatin1String("hold"))
        return hold(projectFile);
    const std::unique_ptr<author::frmMain> window = SharedPrograms::authorOn(script, projectFile);
    if (!window)
        return false;
    TreeView &tree = *window->findChild<TreeView *>(QStringLiteral("trvBook"));
    if (name == QLatin1String("insert-topic"))
        return popupCommand(script, tree, step.value(1), QStringLiteral("mnuInsertTopicAfter"), step.value(2))
            && named(tree, step.value(2));
    if (name == QLatin1String("insert-topic-into"))
        return popupCommand(script, tree, step.value(1), QStringLiteral("mnuInsertTopic"), step.value(2))
            && named(tree, step.value(2));
    if (name == QLatin1String("delete-topic"))
        return popupCommand(script, tree, step.value(1), QStringLiteral("mnuDeleteTopic")) && !tree.node(step.value(1));
    if (name == QLatin1String("retitle-topic"))
        return retitleTopic(*window, step.value(1), step.value(2));
    if (name == QLatin1String("save-text"))
        return SharedPrograms::openTopic(*window, step.value(1))
            && SharedPrograms::write(*window, step.value(2), step.value(3)) && window->mnuSave_Click();
    if (name == QLatin1String("insert-chapter"))
        return popupCommand(script, tree, step.value(1), QStringLiteral("mnuInsertChapterAfter"), step.value(2))
            && named(tree, step.value(2));
    if (name == QLatin1String("retitle-chapter"))
        return popupCommand(script, tree, step.value(1), QStringLiteral("mnuChapterProperties"), step.value(2))
            && named(tree, step.value(2));
    if (name == QLatin1String("export"))
        return exportTo(script, *window, step.value(1));
    return false;
}

} // namespace OtherSteps
