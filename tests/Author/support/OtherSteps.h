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
//   unlock                              the export lock taken away
//   export <package file>               the export, its questions answered
//   move <node> <target>                a node dragged onto the target node
//   add-form <name> <caption> <number> [<topic>]
//                                       a form added in the context help
//                                       window, and assigned to the topic
//   assign-form <name> <topic>          a form assigned to a topic there
//   unassign-form <name>                a form's assignment removed there
//   hold <file>                         the file's lock held until another
//                                       process waits for it
//   hold-and-save <file> <topic> <paragraph start> <text>
//                                       the paragraph typed over, then the
//                                       file's lock held until another process
//                                       waits for it, and the topic saved
//   open-and-close                      the project opened (as Translator, the
//                                       in-use question answered Yes) and closed
//   hold-project                        the project held open (as Translator)
//                                       until standard input closes; "held"
//                                       is printed once it is
//
// Where a step holds a lock, it prints "holding" on a line of its own once
// it holds it.
namespace OtherSteps {

// Runs step (its name first) on the project; true when it was done.
bool run(ScriptedDialogs &script, const QString &projectFile, const QStringList &step);

} // namespace OtherSteps
