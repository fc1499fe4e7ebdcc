// A second program on a project, in a process of its own, for tests of
// programs sharing a project. Author or Translator opens the project (the
// in-use question answered Yes), types a paragraph of a topic over and
// saves the topic, the scripted dialogs answering the save's questions in
// order:
//
//   otherprogram Author|Translator <project file> <topic> <paragraph start> <new text> [<answer>...]
//
// (an answer is a Dialogs button number: Yes, No, Cancel), or it takes one
// step of another program's work (OtherSteps):
//
//   otherprogram Author <project file> --do <step> <argument>...
//
// It prints the messages shown, one a line, and exits 0 when the save was
// made or the step done.
#include "support/OtherSteps.h"
#include "support/SharedPrograms.h"

#include "common/ScriptedDialogs.h"

#include <QApplication>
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

bool run(ScriptedDialogs &script, const QStringList &arguments)
{
    if (arguments.at(3) == QLatin1String("--do"))
        return OtherSteps::run(script, arguments.at(2), arguments.mid(4));
    if (arguments.size() < 6)
        return false;
    if (arguments.at(1) == QLatin1String("Author"))
        return changeAndSave(SharedPrograms::authorOn(script, arguments.at(2)).get(), script, arguments);
    return changeAndSave(SharedPrograms::translatorOn(script, arguments.at(2)).get(), script, arguments);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 5)
        return 2;
    ScopedScriptedDialogs script;
    const bool done = run(script, arguments);
    QTextStream out(stdout);
    for (QString message : script.messages())
        out << message.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
    return done ? 0 : 1;
}
