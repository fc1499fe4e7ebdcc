#pragma once

#include <QString>
#include <QStringList>

class ScriptedDialogs;

// What another program does to a project, step by step, as its user does
// it: through Author's window and dialogs, or, for a language and the
// export lock, the dialog and the project file alone.
//
//   insert-topic <topic> <title>        a topic after the topic
//   insert-topic-into <chapter> <title> a topic into the chapter
//   delete-topic <topic>
//   retitle-topic <topic> <title>
//   save-text <topic> <paragraph start> <text>
//   insert-chapter <chapter> <title>    a chapter after the one titled so
//   retitle-chapter <chapter> <title>
//   add-language <name>
//   lock <identifier>                   the lock an export sets
//   export <package file>               the export, its questions answered
//   hold                                the project held open (as Translator)
//                                       until standard input closes; "held"
//                                       is printed once it is
namespace OtherSteps {

// Runs step (its name first) on the project; true when it was done.
bool run(ScriptedDialogs &script, const QString &projectFile, const QStringList &step);

} // namespace OtherSteps
