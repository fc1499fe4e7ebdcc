#pragma once

#include "Author/frmMain.h"
#include "common/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <memory>

class QAction;
class QToolBar;
class StatusBar;
class TreeNode;
class TreeView;

// A copy of the sample project and Author's main window over it, with the
// scripted dialogs answering. Controls are found by their names, as a user
// finds them by their captions.
class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Starts the window with the command line (the scripted dialogs answer its questions).
    author::frmMain &start(const QStringList &commandLine = {});
    // The window on the sample project, shown, its editing commands on.
    author::frmMain &startEditing();
    // Opens the sample project in the window, started and shown first if it is not yet.
    author::frmMain &open();
    // A fresh copy of the sample in place of the one the window has used, the
    // project closed and the script cleared: the rows of a test may share one
    // window, whose editing page costs the most to start.
    void renew();
    author::frmMain &window() { return *m_window; }
    ScriptedDialogs &script() { return m_script; }

    QString projectFile() const { return m_folder->filePath(QStringLiteral("Sample.vlp")); }
    QString projectFolder() const { return m_folder->filePath(QStringLiteral("Sample/")); }
    // The sample project carrying an export lock, with its in-use marker cleared.
    void lockProject(const QString &id, const QString &stamp, const QString &description) const;

    QAction *item(const QString &name) const;
    // An item can be chosen: it and the menus above it are enabled.
    bool available(const QString &name) const;
    QToolBar *toolBar(const QString &name) const;
    QAction *button(const QString &toolBar, const QString &key) const;
    TreeView *tree() const;
    // The first topic node of the book tree.
    TreeNode *firstTopic() const;
    StatusBar *statusBar() const;
    // The texts of the window's state: caption, status panels, tree nodes.
    QString statusText(int panel) const;
    int treeNodes() const;
    // The project file's anchor counter as it is on disk.
    int anchorCounter() const;
    // The node of a topic or subchapter by its identifier.
    TreeNode *node(const QString &key) const;
    // The first node bearing text, or null.
    TreeNode *named(const QString &text) const;
    static QStringList childTexts(const TreeNode *node);
    // The next title dialog gets title typed and confirmed, or is cancelled.
    void typeTitle(const QString &title);
    void cancelTitle();
    // The topic shown by a click on its node.
    void showTopic(const QString &key);
    // A mouse press on node in the book tree, as the user gives it.
    void press(TreeNode *node, Qt::MouseButton button = Qt::LeftButton) const;
    // The book tree as it is, and as the project's files on disk build it.
    QString treeDump() const;
    QString treeDumpFromDisk() const;
    // The text of a file of the project folder ("chapter2.xml").
    QString projectText(const QString &file) const;
    // A topic as that chapter file of the project folder stores it.
    QString storedTopic(const QString &file, const QString &id) const;
    // Writes a file of the project folder anew, its first from replaced by to
    // (all of them with every).
    void replaceInProjectText(const QString &file, const QString &from, const QString &to, bool every = false) const;

private:
    void copySample();

    std::unique_ptr<QTemporaryDir> m_folder;
    ScopedScriptedDialogs m_script;
    std::unique_ptr<author::frmMain> m_window;
};
