#pragma once

#include "platform/dialogs/Dialogs.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

// Answers every modal question from a script, in order, and records what was
// shown. A message or question shown while a lock of a project's file is
// held fails the running test (ends a program that is no test). A message box with only an OK button needs no script: it is answered
// OK. A question the script does not answer gets its cancelling answer and is
// listed in unanswered().
class ScriptedDialogs : public Dialogs
{
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, Color, Folder, Form, Popup };

    struct Shown
    {
        Kind kind;
        QString text;
        QString caption;
        int style = 0;
        // The folder a file dialog starts in.
        QString folder;
        // A pop-up menu's visible items by name, separators among them.
        QStringList items;
        // Shown while this process held a lock of a project's file, so that
        // another program waited for the person too: every kind but a form
        // (which may only show progress) fails the test that shows it.
        bool underLock = false;
    };

    using FormScript = std::function<void(QDialog &)>;

    // meanwhile (here and for a save dialog) runs while the question or
    // dialog is shown, before it answers: what another program does while
    // the user reads or picks.
    ScriptedDialogs &answer(int button, std::function<void()> meanwhile = {});
    ScriptedDialogs &type(const QString &text);
    ScriptedDialogs &chooseOpenFile(const QString &path);
    ScriptedDialogs &chooseSaveFile(const QString &path, std::function<void()> meanwhile = {});
    ScriptedDialogs &chooseColor(std::optional<QColor> color);
    ScriptedDialogs &chooseFolder(const QString &folder);
    ScriptedDialogs &onForm(FormScript script);
    // The item of the next pop-up menu, by name; an item the user could not
    // choose (hidden, disabled, a separator) chooses nothing and is listed
    // in unanswered().
    ScriptedDialogs &choosePopupItem(const QString &name);

    int msgBox(const QString &text, int style, const QString &caption) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &value) override;
    QString openFile(const FileRequest &request) override;
    QString saveFile(const FileRequest &request) override;
    std::optional<QColor> pickColor(const QColor &initial) override;
    QString browseFolder(const QString &title, const QString &folder) override;
    int showModal(QDialog &form) override;
    QAction *popupMenu(QMenu &menu, const QPoint &position) override;

    const QList<Shown> &shown() const { return m_shown; }
    // The requests of the open and save dialogs shown, in order.
    const QList<FileRequest> &openRequests() const { return m_openRequests; }
    const QList<FileRequest> &saveRequests() const { return m_saveRequests; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    QStringList unanswered() const { return m_unanswered; }
    int pending() const { return int(m_script.size()); }
    void clear();

private:
    struct Step
    {
        Kind kind;
        int button = 0;
        QString text;
        std::optional<QColor> color;
        FormScript form;
        std::function<void()> meanwhile = {};
    };

    ScriptedDialogs &push(Step step);
    void record(Kind kind, const QString &text, const QString &caption, int style = 0, const QString &folder = {},
                const QStringList &items = {});
    // The next step when it answers a question of this kind.
    std::optional<Step> take(Kind kind, const QString &what);
    QString takeText(Kind kind, const QString &what);

    std::deque<Step> m_script;
    QList<Shown> m_shown;
    QList<FileRequest> m_openRequests;
    QList<FileRequest> m_saveRequests;
    QStringList m_unanswered;
};

// Installs a ScriptedDialogs for the lifetime of the object (tests).
class ScopedScriptedDialogs : public ScriptedDialogs
{
public:
    ScopedScriptedDialogs()
        : m_outer(setDialogs(this))
    {
    }
    // A scope inside another's gives the seam back to the outer one.
    ~ScopedScriptedDialogs() override { setDialogs(m_outer); }

private:
    Dialogs *m_outer;
};
