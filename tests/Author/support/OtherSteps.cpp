/*
 * Carries out one step of the other program in a shared-project test, chosen by the step's first
 * word, and reports whether it took effect. run handles the project-file steps directly:
 * languages, locks, holding and opening. Every other step first opens Author's window on the
 * project through SharedPrograms::authorOn and then works its book tree, editor, export or context
 * help window. ScriptedDialogs answers each dialog the actions raise. Helpers mostly check the
 * outcome afterwards, for instance by finding the new title in the tree or reloading the project,
 * so false means the step did not happen. Lock holders print "holding" or "held" for the test to
 * read.
 */
#include "support/OtherSteps.h"

#include "support/SharedPrograms.h"

#include "common/ScriptedDialogs.h"
#include "common/LockWaiters.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/fs/ExclusiveFileLock.h"
#include "platform/ui/TreeView.h"
#include "services/ContextHelpTree.h"
#include "services/frmNewLanguage.h"
#include "store/cProject.h"
#include "store/cStack.h"
#include "store/mCommon.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

namespace OtherSteps {

namespace {

using SharedPrograms::named;

// The item of node's pop-up chosen, title typed into the title dialog it
// opens, or else the question it asks answered Yes.
bool popupCommand(ScriptedDialogs &script, TreeView &tree, const QString &node, const QString &item,
                  const QString &title = {})
{
    TreeNode *pressed = named(tree, node);
    // A node that is not found fails the step before any answer is queued.
    if (!pressed)
        return false;
    // The pop-up item and the answer must be queued before the right click that opens them.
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
    // The body's first child is taken as the heading, and its first child's value is set to the
    // title.
    HtmlNode *heading = window.dEdit->document().body()->firstChild();
    heading->firstChild()->setNodeValue(title);
    // The save follows only once the editor reports the change within WaitLimit; false when it
    // never does or when the save fails.
    return QTest::qWaitFor([&window] { return window.dEdit->isChanged(); }, TestSupport::WaitLimit)
        && window.mnuSave_Click();
}

bool addLanguage(ScriptedDialogs &script, const QString &projectFile, const QString &name)
{
    cProject project;
    // The project is loaded once for the dialog, then loaded again from disk so that the check
    // sees what the dialog wrote. Success is a non-empty abbreviation for the name.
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
    // The answers are queued in the order the export asks for them. Success is judged only by the
    // package file existing.
    script.answer(Dialogs::Yes).type(QStringLiteral("exported by the other program")).chooseSaveFile(package);
    window.ShowExport();
    return QFileInfo::exists(package);
}

// How long a held lock waits for another process to wait for it: that
// process is at the lock a moment after it has been told it is held.
constexpr int AwaitedWithin = 20000;

// Holds file's lock, says so, and lets it go once another process waits
// for it, after meanwhile; false when no one came to wait.
bool holdUntilAwaited(const QString &file, const std::function<bool()> &meanwhile = [] { return true; })
{
    // The lock lasts until held goes out of scope, after the wait and meanwhile have finished.
    const ExclusiveFileLock held(file);
    // The flush lets the waiting test read "holding" at once.
    QTextStream(stdout) << "holding\n" << Qt::flush;
    // LockWaiters::waitFor is polled for up to 20000 ms. Because of &&, meanwhile runs only if
    // another process came to wait.
    const bool awaited = QTest::qWaitFor([&file] { return LockWaiters::waitFor(file); }, AwaitedWithin);
    return awaited && meanwhile();
}

void pressOn(TreeView &tree, TreeNode *node)
{
    tree.scrollToItem(node);
    const QPoint position = tree.visualItemRect(node).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, position);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, position);
}

// The node pressed and dropped on target, as a drag of the user's ends.
bool move(author::frmMain &window, TreeView &tree, const QString &node, const QString &target)
{
    TreeNode *dragged = named(tree, node);
    TreeNode *onto = named(tree, target);
    if (!dragged || !onto)
        return false;
    // The key is kept so that the node can be found again after the move.
    const QString key = dragged->Key();
    // The left press selects the dragged node. The drop handler is then called directly with the
    // target's centre, in the tree's coordinates.
    pressOn(tree, dragged);
    tree.scrollToItem(onto);
    const QPoint position = tree.visualItemRect(onto).center();
    window.trvBook_OLEDragDrop(position.x(), position.y());
    const TreeNode *moved = tree.node(key);
    // A drop may put the node into the target or beside it, so either parent counts as moved.
    return moved && (moved->Parent() == onto || moved->Parent() == onto->Parent());
}

// The context help window, steps done in it, closed with OK; whether the
// steps were done and written. A refused OK leaves the window open: it is
// cancelled.
bool inContextHelp(ScriptedDialogs &script, author::frmMain &window, const std::function<bool(QDialog &)> &steps)
{
    bool done = false;
    script.onForm([&](QDialog &form) {
        done = steps(form);
        form.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        // A form still visible after OK means OK was refused. The step then counts as not done and
        // is cancelled.
        if (form.isVisible()) {
            done = false;
            form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
        }
    });
    // The script queued above runs on the form this opens.
    window.ShowContextHelp();
    return done;
}

// The form and then the topic clicked, and the button pressed.
bool pressOnPair(QDialog &form, const QString &name, const QString &topic, const char *button)
{
    // An empty topic skips the topic click, as unassignForm needs.
    if (!SharedPrograms::clickNode(form, "trvForms", name)
        || (!topic.isEmpty() && !SharedPrograms::clickNode(form, "trvTopics", topic)))
        return false;
    form.findChild<QPushButton *>(QLatin1String(button))->click();
    const TreeNode *formNode = form.findChild<TreeView *>(QStringLiteral("trvForms"))->node(name);
    // Success means the form's assigned state matches the button: assigned after cmdAdd,
    // unassigned after cmdRemove.
    return ContextHelpTree::isAssigned(formNode) == (QLatin1String(button) == QLatin1String("cmdAdd"));
}

bool assignForm(QDialog &form, const QString &name, const QString &topic)
{
    return pressOnPair(form, name, topic, "cmdAdd");
}

// A click on an assigned form selects its topic.
bool unassignForm(QDialog &form, const QString &name)
{
    return pressOnPair(form, name, {}, "cmdRemove");
}

bool addForm(ScriptedDialogs &script, author::frmMain &window, const QStringList &values)
{
    const bool done = inContextHelp(script, window, [&](QDialog &form) {
        // The values are name, caption, ID and optionally a topic. This record script is queued
        // before cmdNew, which opens the record dialog it answers.
        script.onForm([values](QDialog &record) {
            record.findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(values.value(0));
            record.findChild<QLineEdit *>(QStringLiteral("txtCaption"))->setText(values.value(1));
            record.findChild<QLineEdit *>(QStringLiteral("txtID"))->setText(values.value(2));
            record.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
        });
        form.findChild<QPushButton *>(QStringLiteral("cmdNew"))->click();
        // With fewer than four values the new form is not assigned.
        return values.size() < 4 || assignForm(form, values.value(0), values.value(3));
    });
    const QString map = QFileInfo(window.CurrentProject.GetProjectFolder(), QStringLiteral("helpcontextid.xml")).filePath();
    // The form must also appear as a <name> entry in helpcontextid.xml in the project folder.
    return done && TestSupport::readUtf16(map).contains(QStringLiteral("<name>%1</name>").arg(values.value(0)));
}

bool unlock(const QString &projectFile)
{
    cProject project;
    if (!project.Load(projectFile))
        return false;
    // Success means no lock ID remains after the current one is removed.
    project.RemoveLock(project.GetLockID());
    return project.GetLockID().isEmpty();
}

// Holds the project as a program that has it open, saying "held" at once,
// until its standard input is closed.
bool holdProject(const QString &projectFile)
{
    // The project is taken under the name "Translator", the same name openAndClose uses.
    if (!mCommon::TakeProject(projectFile, QStringLiteral("Translator")))
        return false;
    QTextStream(stdout) << "held\n" << Qt::flush;
    QFile input;
    // Reading standard input to its end blocks until the test closes it; only then is the project
    // released.
    if (input.open(stdin, QIODevice::ReadOnly))
        input.readAll();
    mCommon::ReleaseProject(projectFile);
    return true;
}

// Opens the project as a program does (the in-use question answered Yes)
// and closes it again.
bool openAndClose(ScriptedDialogs &script, const QString &projectFile)
{
    // Yes is queued for the in-use question MayOpenProject may ask.
    script.answer(Dialogs::Yes);
    if (!mCommon::MayOpenProject(projectFile) || !mCommon::TakeProject(projectFile, QStringLiteral("Translator")))
        return false;
    mCommon::ReleaseProject(projectFile);
    return true;
}

bool lock(const QString &projectFile, const QString &id)
{
    cProject project;
    if (!project.Load(projectFile))
        return false;
    // The lock carries the current stamp and a fixed description; success means the ID reads back.
    project.SetLock(id, mCommon::CurrentStamp(), QStringLiteral("Sent for translation"));
    return project.GetLockID() == id;
}

} // namespace

bool run(ScriptedDialogs &script, const QString &projectFile, const QStringList &step)
{
    // The step's first value names the action; the rest are its arguments. An unknown name returns
    // false.
    const QString name = step.value(0);
    if (name == QLatin1String("add-language"))
        return addLanguage(script, projectFile, step.value(1));
    if (name == QLatin1String("lock"))
        return lock(projectFile, step.value(1));
    if (name == QLatin1String("unlock"))
        return unlock(projectFile);
    if (name == QLatin1String("hold"))
        return holdUntilAwaited(step.value(1));
    if (name == QLatin1String("open-and-close"))
        return openAndClose(script, projectFile);
    if (name == QLatin1String("hold-project"))
        return holdProject(projectFile);
    // The window for the steps below is destroyed when run returns; a failed open fails the step.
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
    if (name == QLatin1String("move"))
        return move(*window, tree, step.value(1), step.value(2));
    if (name == QLatin1String("add-form"))
        return addForm(script, *window, step.mid(1));
    if (name == QLatin1String("assign-form"))
        return inContextHelp(script, *window,
                             [&step](QDialog &form) { return assignForm(form, step.value(1), step.value(2)); });
    if (name == QLatin1String("unassign-form"))
        return inContextHelp(script, *window, [&step](QDialog &form) { return unassignForm(form, step.value(1)); });
    // The lock file named by the first argument is held while another process waits for it, and
    // the save happens meanwhile, with the lock still held.
    if (name == QLatin1String("hold-and-save"))
        return SharedPrograms::openTopic(*window, step.value(2))
            && SharedPrograms::write(*window, step.value(3), step.value(4))
            && holdUntilAwaited(step.value(1), [&window] { return window->mnuSave_Click(); });
    return false;
}

} // namespace OtherSteps
