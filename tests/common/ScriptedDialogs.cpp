/*
 * Stands in for the program's dialogs in tests. Chained calls queue answers as steps; each dialog
 * call first records what it shows, then takes the front step only when its kind matches, or else
 * lists the question as unanswered and returns a cancelling value. Recording checks for held
 * project-file locks on every kind but a form. clear() empties the queue and every record so one
 * object can serve several cases.
 */
#include "common/ScriptedDialogs.h"

#include "platform/fs/ExclusiveFileLock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

ScriptedDialogs &ScriptedDialogs::push(Step step)
{
    m_script.push_back(std::move(step));
    return *this;
}

void ScriptedDialogs::record(Kind kind, const QString &text, const QString &caption, int style, const QString &folder,
                             const QStringList &items)
{
    Shown shown{kind, text, caption, style, folder, items};
    // A form is exempt from the lock check; any other kind shown while a lock is held fails.
    shown.underLock = ExclusiveFileLock::anyHeld() && shown.kind != Kind::Form;
    if (shown.underLock) {
        const QByteArray failure = "Shown while a lock of a project's file is held: " + shown.text.toUtf8();
        // qFail needs a running test function; outside one, qFatal ends the process. Inside a test
        // the entry is still appended below after qFail.
        if (!QTest::currentTestFunction())
            qFatal("%s", failure.constData());
        QTest::qFail(failure.constData(), __FILE__, __LINE__);
    }
    m_shown.append(std::move(shown));
}

ScriptedDialogs &ScriptedDialogs::answer(int button, std::function<void()> meanwhile)
{
    return push({Kind::Message, button, {}, {}, {}, std::move(meanwhile)});
}

ScriptedDialogs &ScriptedDialogs::type(const QString &text)
{
    return push({Kind::Input, 0, text, {}, {}});
}

ScriptedDialogs &ScriptedDialogs::chooseOpenFile(const QString &path)
{
    return push({Kind::OpenFile, 0, path, {}, {}});
}

ScriptedDialogs &ScriptedDialogs::chooseSaveFile(const QString &path, std::function<void()> meanwhile)
{
    return push({Kind::SaveFile, 0, path, {}, {}, std::move(meanwhile)});
}

ScriptedDialogs &ScriptedDialogs::chooseColor(std::optional<QColor> color)
{
    return push({Kind::Color, 0, {}, color, {}});
}

ScriptedDialogs &ScriptedDialogs::chooseFolder(const QString &folder)
{
    return push({Kind::Folder, 0, folder, {}, {}});
}

ScriptedDialogs &ScriptedDialogs::onForm(FormScript script)
{
    return push({Kind::Form, 0, {}, {}, std::move(script)});
}

ScriptedDialogs &ScriptedDialogs::choosePopupItem(const QString &name)
{
    return push({Kind::Popup, 0, name, {}, {}});
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(Kind kind, const QString &what)
{
    // A mismatched kind leaves the step at the front, so one unexpected dialog does not use up the
    // answer meant for the next. For a script of [Input "x"] with a message box shown first, the
    // message is listed unanswered and the Input step still answers the following input box.
    if (m_script.empty() || m_script.front().kind != kind) {
        m_unanswered << what;
        return std::nullopt;
    }
    Step step = std::move(m_script.front());
    m_script.pop_front();
    return step;
}

QString ScriptedDialogs::takeText(Kind kind, const QString &what)
{
    const std::optional<Step> step = take(kind, what);
    // A null QString stands for an unanswered or cancelled dialog.
    return step ? step->text : QString();
}

int ScriptedDialogs::msgBox(const QString &text, int style, const QString &caption)
{
    record(Kind::Message, text, caption.isEmpty() ? programTitle() : caption, style);
    // The low three bits of style select the button set. An OK-only box returns OK without
    // touching the script, so it takes no step and is never listed as unanswered.
    if ((style & 0x7) == OKOnly)
        return OK;
    const std::optional<Step> step = take(Kind::Message, text);
    // meanwhile runs before the answer is returned, while the program is still inside its dialog
    // call.
    if (step && step->meanwhile)
        step->meanwhile();
    if (step)
        return step->button;
    // Defaults for an unanswered box: YesNo gives No, AbortRetryIgnore gives Abort, and every
    // other set gives Cancel.
    switch (style & 0x7) {
    case YesNo: return No;
    case AbortRetryIgnore: return Abort;
    default: return Cancel;
    }
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &value)
{
    Q_UNUSED(value);
    record(Kind::Input, prompt, title.isEmpty() ? programTitle() : title, 0);
    return takeText(Kind::Input, prompt);
}

QString ScriptedDialogs::openFile(const FileRequest &request)
{
    record(Kind::OpenFile, request.filter, request.title, 0, request.folder);
    // The filter is recorded as the text and the title as the caption; the whole request is also
    // kept for openRequests().
    m_openRequests.append(request);
    return takeText(Kind::OpenFile, request.title);
}

QString ScriptedDialogs::saveFile(const FileRequest &request)
{
    record(Kind::SaveFile, request.filter, request.title, 0, request.folder);
    m_saveRequests.append(request);
    const std::optional<Step> step = take(Kind::SaveFile, request.title);
    if (step && step->meanwhile)
        step->meanwhile();
    return step ? step->text : QString();
}

std::optional<QColor> ScriptedDialogs::pickColor(const QColor &initial)
{
    // The colour name of initial, e.g. "#ff0000", is both the recorded text and the unanswered
    // entry. A step holding nullopt answers as a cancelled picker.
    record(Kind::Color, initial.name(), {});
    const std::optional<Step> step = take(Kind::Color, initial.name());
    return step ? step->color : std::nullopt;
}

QString ScriptedDialogs::browseFolder(const QString &title, const QString &folder)
{
    record(Kind::Folder, folder, title, 0);
    return takeText(Kind::Folder, title);
}

int ScriptedDialogs::showModal(QDialog &form)
{
    const QString name = QString::fromLatin1(form.metaObject()->className());
    record(Kind::Form, name, form.windowTitle(), 0);
    // Rejected is preset, so a form that has no step, or whose script does not accept it, returns
    // Rejected.
    form.setResult(QDialog::Rejected);
    form.show();
    // Lets the shown form handle pending events before the script drives it.
    QCoreApplication::processEvents();
    const std::optional<Step> step = take(Kind::Form, name);
    if (step && step->form)
        step->form(form);
    // A form the script left open is closed here so it does not stay on screen after the call
    // returns.
    if (form.isVisible())
        form.close();
    return form.result();
}

QAction *ScriptedDialogs::popupMenu(QMenu &menu, const QPoint &position)
{
    Q_UNUSED(position);
    QStringList items;
    // Only visible items are recorded, and separators pass this filter too.
    for (const QAction *item : menu.actions())
        if (item->isVisible())
            items << item->objectName();
    record(Kind::Popup, menu.objectName(), menu.title(), 0, {}, items);
    const QString name = takeText(Kind::Popup, menu.objectName());
    // A null name means no Popup step was queued; take has already listed the menu's name.
    if (name.isNull())
        return nullptr;
    for (QAction *item : menu.actions()) {
        // The named item must be one a user could pick. Otherwise nothing is triggered and the
        // name is listed as unanswered.
        if (item->objectName() == name && item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            item->trigger();
            return item;
        }
    }
    m_unanswered << name;
    return nullptr;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown &entry : m_shown) {
        if (entry.kind == Kind::Message)
            texts << entry.text;
    }
    return texts;
}

void ScriptedDialogs::clear()
{
    m_script.clear();
    m_shown.clear();
    m_openRequests.clear();
    m_saveRequests.clear();
    m_unanswered.clear();
}
