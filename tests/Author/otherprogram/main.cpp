// A second program on a project, in a process of its own, for tests of
// programs sharing a project. Author or Translator opens the project (the
// in-use question answered Yes), then either types a paragraph of a topic
// over and saves the topic, the scripted dialogs answering the save's
// questions in order:
//
//   otherprogram Author|Translator <project file> <topic> <paragraph start> <new text> [<answer>...]
//
// (an answer is a Dialogs button number: Yes, No, Cancel), or Author gives
// one command of its book tree or its Tools menu:
//
//   otherprogram Author <project file> command insert-topic <chapter title> <topic title>
//   otherprogram Author <project file> command insert-chapter <book title> <chapter title>
//   otherprogram Author <project file> command retitle-chapter <chapter title> <new title>
//   otherprogram Author <project file> command add-language <language name>
//   otherprogram Author <project file> command export <package file>
//
// It prints the messages shown, one a line, and exits 0 when the save was
// made or the command did what it was to do.
#include "support/SharedPrograms.h"

#include "common/ScriptedDialogs.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextStream>

namespace {

template <typename Window>
bool changeAndSave(Window *window, ScriptedDialogs &script, const QStringList &arguments)
{
    if (!window || !SharedPrograms::openTopic(*window, arguments.at(3)))
        return false;
    for (const QString &answer : arguments.mid(6))
        script.answer(answer.toInt());
    if constexpr (std::is_same_v<Window, author::frmMain>)
        return SharedPrograms::write(*window, arguments.at(4), arguments.at(5)) && window->mnuSave_Click();
    else
        return SharedPrograms::translate(*window, arguments.at(4), arguments.at(5)) && window->SaveTopic({});
}

TreeNode *named(author::frmMain &window, const QString &title)
{
    const QList<QTreeWidgetItem *> found =
        window.findChild<TreeView *>(QStringLiteral("trvBook"))->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : static_cast<TreeNode *>(found.first());
}

// The title dialog of the next command gets title typed and confirmed.
void typeTitle(ScriptedDialogs &script, const QString &title)
{
    script.onForm([title](QDialog &form) {
        form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(title);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    });
}

// The command on the node titled node, its title dialog given title.
bool onNode(author::frmMain &window, ScriptedDialogs &script, const QString &node, void (author::frmMain::*command)(),
            const QString &title)
{
    TreeNode *chosen = named(window, node);
    if (!chosen)
        return false;
    window.clickOnTopic(chosen);
    typeTitle(script, title);
    (window.*command)();
    return named(window, title);
}

bool addLanguage(author::frmMain &window, ScriptedDialogs &script, const QString &name)
{
    script.onForm([&script, name](QDialog &form) {
        auto *languages = form.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
        const int index = languages->findText(name);
        languages->setCurrentIndex(index);
        emit languages->activated(index);
        script.answer(Dialogs::Yes);
        form.findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
    });
    window.ShowNewLanguage();
    return window.CurrentProject.getLanguageAbrev(name).size() > 0;
}

bool exportTo(author::frmMain &window, ScriptedDialogs &script, const QString &package)
{
    script.answer(Dialogs::Yes).type(QStringLiteral("exported by the other program")).chooseSaveFile(package);
    window.ShowExport();
    return QFileInfo::exists(package);
}

bool command(author::frmMain *window, ScriptedDialogs &script, const QStringList &arguments)
{
    if (!window)
        return false;
    const QString verb = arguments.at(4);
    const QString first = arguments.at(5);
    const QString second = arguments.value(6);
    if (verb == QLatin1String("insert-topic"))
        return onNode(*window, script, first, &author::frmMain::mnuInsertTopic_Click, second);
    if (verb == QLatin1String("insert-chapter"))
        return onNode(*window, script, first, &author::frmMain::mnuInsertChapterToBook_Click, second);
    if (verb == QLatin1String("retitle-chapter"))
        return onNode(*window, script, first, &author::frmMain::mnuChapterProperties_Click, second);
    if (verb == QLatin1String("add-language"))
        return addLanguage(*window, script, first);
    if (verb == QLatin1String("export"))
        return exportTo(*window, script, first);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 6)
        return 2;
    ScopedScriptedDialogs script;
    bool done = false;
    if (arguments.at(3) == QLatin1String("command"))
        done = command(SharedPrograms::authorOn(script, arguments.at(2)).get(), script, arguments);
    else if (arguments.at(1) == QLatin1String("Author"))
        done = changeAndSave(SharedPrograms::authorOn(script, arguments.at(2)).get(), script, arguments);
    else
        done = changeAndSave(SharedPrograms::translatorOn(script, arguments.at(2)).get(), script, arguments);
    QTextStream out(stdout);
    for (QString message : script.messages())
        out << message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
    return done ? 0 : 1;
}
