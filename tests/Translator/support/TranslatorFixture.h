#pragma once

#include "Translator/frmMain.h"
#include "common/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <memory>

class QAction;
class QComboBox;
class QTabWidget;
class StatusBar;
class TreeView;

// A copy of the sample project and Translator's main window over it, with
// the scripted dialogs answering. Controls are found by their names, as a
// user finds them by their captions.
class TranslatorFixture
{
public:
    TranslatorFixture();
    ~TranslatorFixture();

    // Starts the window with the command line (the scripted dialogs answer its questions).
    translator::frmMain &start(const QStringList &commandLine = {});
    // Starts the window on the sample project and lets the deferred
    // language change run.
    translator::frmMain &startOnSample();
    translator::frmMain &window() { return *m_window; }
    ScriptedDialogs &script() { return m_script; }

    QString root() const { return m_folder.path(); }
    QString projectFile() const { return m_folder.filePath(QStringLiteral("Sample.vlp")); }
    QString projectFolder() const { return m_folder.filePath(QStringLiteral("Sample/")); }

    QAction *item(const QString &name) const;
    QAction *button(const QString &key) const;
    TreeView *tree(const QString &name) const;
    QTabWidget *tabs(const QString &name) const;
    QComboBox *comboBox(const QString &name) const;
    QString statusText(int panel) const;
    // Chooses the item of the target language box as a user does, and lets
    // the deferred change run.
    void chooseTargetLanguage(const QString &item);
    // Lets the language box's put-off change and the queued events run.
    void settle();

    // Every node of a tree in order, one line each: tag, key, picture,
    // selected and expanded picture, full path; "untranslated" after a
    // node that shows the main language's title for want of its own.
    static QStringList dump(const TreeView &tree);

private:
    QTemporaryDir m_folder;
    ScopedScriptedDialogs m_script;
    std::unique_ptr<translator::frmMain> m_window;
};
