/*
 * Drives Author's main window over a temporary copy of the sample project for tests, and reads the
 * window's and the project's state back. The constructor removes saved user state and copies the
 * sample. start, open or startEditing then create the window, which m_window owns. renew closes
 * the project and copies the sample afresh, so the rows of a test can share one window. Queries
 * find controls by object name or walk the book tree. They can also read the copied project's
 * files directly, as text or by rebuilding the tree from disk so that it compares with the live
 * one.
 */
#include "support/MainWindowFixture.h"

#include "support/SharedPrograms.h"

#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "common/TreeDump.h"
#include "platform/fs/FileAttributes.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/ToolbarButtons.h"
#include "platform/ui/UserState.h"
#include "platform/ui/TreeView.h"
#include "platform/xml/XmlDocument.h"
#include "store/BookElements.h"
#include "store/cProject.h"
#include "store/cSAXTopicExtractor.h"
#include "store/tree/BookTreePictures.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTest>
#include <QToolBar>

MainWindowFixture::MainWindowFixture()
{
    // Each fixture's window starts as on a fresh machine, not where an earlier one was left.
    QFile::remove(UserState::filePath());
    copySample();
}

// m_window is declared last, so it is destroyed before m_script and before m_folder with the
// project copy.
MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::copySample()
{
    // Replacing the QTemporaryDir destroys the previous one, which removes the earlier copy from
    // disk.
    m_folder = std::make_unique<QTemporaryDir>();
    TestSupport::copyTree(QStringLiteral(VELLUMOR_SOURCE_DIR "/examples/Sample"), m_folder->path());
}

void MainWindowFixture::renew()
{
    if (m_window) {
        // What a row left unsaved belongs to the copy that goes.
        m_window->TopicChanged = false;
        // The project is closed while the old copy still exists; copySample removes that copy only
        // afterwards.
        m_window->CloseProject();
    }
    copySample();
    // Answers queued for one row must not reach the next row's dialogs.
    m_script.clear();
}

author::frmMain &MainWindowFixture::start(const QStringList &commandLine)
{
    // Any earlier window is destroyed and replaced. If StartPending is still true after
    // TestSupport::WaitLimit, the run stops.
    m_window = std::make_unique<author::frmMain>(commandLine);
    // The project of the command line opens from the event loop.
    if (!QTest::qWaitFor([this] { return !m_window->StartPending(); }, TestSupport::WaitLimit))
        qFatal("The project of the command line did not open.");
    return *m_window;
}

author::frmMain &MainWindowFixture::startEditing()
{
    open();
    // Editing is switched on only after the project is open and the window shown.
    m_window->EnableEditing();
    return *m_window;
}

author::frmMain &MainWindowFixture::open()
{
    // An existing window opens the project in place; otherwise the project file becomes the
    // command line of a new window.
    if (m_window)
        m_window->OpenProject(projectFile());
    else
        start({projectFile()});
    m_window->show();
    return *m_window;
}

// SetLock writes the lock into the copied project file. setNormal then resets that file's
// attributes.
void MainWindowFixture::lockProject(const QString &id, const QString &stamp, const QString &description) const
{
    cProject project;
    project.Load(projectFile());
    project.SetLock(id, stamp, description);
    FileAttributes::setNormal(projectFile());
}

QAction *MainWindowFixture::item(const QString &name) const
{
    // A menu's name yields its own menuAction, so menus and plain actions are looked up alike; the
    // result is null when neither exists.
    if (auto *menu = m_window->findChild<QMenu *>(name))
        return menu->menuAction();
    return m_window->findChild<QAction *>(name);
}

bool MainWindowFixture::available(const QString &name) const
{
    // The name must exist: the action is used without a null check.
    const QAction *action = item(name);
    if (!action->isEnabled())
        return false;
    // The menus holding it; a submenu's own item switches the whole submenu.
    for (QObject *holder : action->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder); menu && !menu->menuAction()->isEnabled())
            return false;
    return true;
}

QToolBar *MainWindowFixture::toolBar(const QString &name) const
{
    return m_window->findChild<QToolBar *>(name);
}

QAction *MainWindowFixture::button(const QString &toolBar, const QString &key) const
{
    return ToolbarButtons::find(*this->toolBar(toolBar), key);
}

TreeView *MainWindowFixture::tree() const
{
    return m_window->findChild<TreeView *>(QStringLiteral("trvBook"));
}

TreeNode *MainWindowFixture::firstTopic() const
{
    // The iterator visits items depth first, top down, so the result is the first node tagged
    // "topic" in that order, or null.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        if (static_cast<TreeNode *>(*it)->Tag == QStringLiteral("topic"))
            return static_cast<TreeNode *>(*it);
    return nullptr;
}

StatusBar *MainWindowFixture::statusBar() const
{
    return m_window->findChild<StatusBar *>(QStringLiteral("sbrStatus"));
}

QString MainWindowFixture::statusText(int panel) const
{
    return statusBar()->Panels(panel)->Text();
}

int MainWindowFixture::treeNodes() const
{
    int count = 0;
    // QTreeWidgetItemIterator visits every item at every level, whether it is expanded or not.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        ++count;
    return count;
}

int MainWindowFixture::anchorCounter() const
{
    // The file is read from disk without validation. The result is the integer text of the root's
    // first anchorid child, or -1 when there is none; toInt gives 0 for non-numeric text.
    XmlDocument project;
    project.setValidateOnParse(false);
    project.load(projectFile());
    for (const XmlNode &child : project.documentElement().childNodes()) {
        if (child.nodeName() == QLatin1String("anchorid"))
            return child.text().toInt();
    }
    return -1;
}

TreeNode *MainWindowFixture::node(const QString &key) const
{
    return tree()->node(key);
}

void MainWindowFixture::press(TreeNode *node, Qt::MouseButton button) const
{
    tree()->scrollToItem(node);
    // The press may remove the node (Delete Topic from its pop-up).
    const QPoint position = tree()->visualItemRect(node).center();
    QTest::mousePress(tree()->viewport(), button, {}, position);
    QTest::mouseRelease(tree()->viewport(), button, {}, position);
}

void MainWindowFixture::showTopic(const QString &key)
{
    press(node(key));
    // If the shown topic differs, QCOMPARE records the failure and returns from this method.
    QCOMPARE(m_window->CurrentTopic.ID(), key);
}

QString MainWindowFixture::treeDump() const
{
    return TreeDump::dump(*tree());
}

QString MainWindowFixture::treeDumpFromDisk() const
{
    // A fresh tree that is never shown is filled from book.xml through the same builder classes,
    // and dumped like treeDump so that the two strings compare directly.
    TreeView fresh;
    cTreeView filler;
    filler.SetTree(&fresh, BookTreePictures::mainTree());
    cSAXTreeBuilder builder;
    builder.SetTreeView(&filler);
    BookElements::readWholeBook(projectFolder() + QStringLiteral("book.xml"), builder);
    return TreeDump::dump(fresh);
}

QString MainWindowFixture::projectText(const QString &file) const
{
    return TestSupport::readUtf16(projectFolder() + file);
}

void MainWindowFixture::replaceInProjectText(const QString &file, const QString &from, const QString &to, bool every) const
{
    QString text = projectText(file);
    const qsizetype at = text.indexOf(from);
    // A missing from ends the run instead of writing an unchanged file.
    if (at < 0)
        qFatal("%s does not hold %s", qPrintable(file), qPrintable(from));
    if (every)
        text.replace(from, to);
    else
        text.replace(at, from.size(), to);
    const QByteArray bytes = ProjectFiles::utf16Bytes(text);
    // QSaveFile replaces the file only when commit succeeds. A short write or a failed commit ends
    // the run.
    QSaveFile saved(projectFolder() + file);
    if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes) != bytes.size() || !saved.commit())
        qFatal("%s could not be written", qPrintable(file));
}

QString MainWindowFixture::storedTopic(const QString &file, const QString &id) const
{
    cSAXTopicExtractor extractor;
    // The extractor is given the topic id and cuts the "topic" element; its XML output is what the
    // chapter file stores.
    extractor.TopicID(id);
    extractor.CutElement(QStringLiteral("topic"));
    extractor.Parse(projectFolder() + file);
    return extractor.xmlOutput();
}

TreeNode *MainWindowFixture::named(const QString &text) const
{
    // The search matches exact text at every level; the first match in findItems order wins.
    const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : static_cast<TreeNode *>(found.first());
}

QStringList MainWindowFixture::childTexts(const TreeNode *node)
{
    QStringList texts;
    // Only the node's direct children are listed, in order.
    for (int i = 0; i < node->Children(); ++i)
        texts << node->Child(i)->text();
    return texts;
}

void MainWindowFixture::typeTitle(const QString &title)
{
    SharedPrograms::typeTitle(m_script, title);
}

void MainWindowFixture::cancelTitle()
{
    // Queued for the next form shown: that form's cmdCancel is clicked.
    m_script.onForm([](QDialog &form) { form.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click(); });
}
