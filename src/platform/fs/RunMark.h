#pragma once

#include <QString>

// The mark every work file, old content and staged folder of this run (one
// process) carries in its name, where the name's template has "XXXXXX":
// the mark, then six random letters and digits. A project's programs record
// their mark beside the project while they write it (RunRecord), so what a
// run that ended early left is known by its mark alone, and nothing that
// merely looks like a work file is ever taken for one. A process forked from
// another takes a mark of its own.
namespace RunMark {

// Letters and digits in a mark.
constexpr int Size = 8;

// This run's mark.
QString current();
// nameTemplate (a path whose name holds "XXXXXX") with "XXXXXX" made this
// run's mark and six random letters and digits: another name at each call.
QString fill(const QString &nameTemplate);
// Whether name is one that fill made for the run of mark.
bool carries(const QString &name, const QString &mark);

} // namespace RunMark
