#pragma once

#include <QString>

// Which files this process put in place itself. Every replace renames a new
// file over its target, so what stands at the path (its version) changes
// with each write: the renames done here are kept as steps from the version
// that stood at the path before to the one put there. A window that follows
// a project's files tells its own writes, which it shows already, from
// another program's by them.
namespace OwnWrites {

// Which file stands at path, and with which content: its device and inode,
// which the file system gives again to later files, and its size and
// modification time, which a rename or a change of mode keeps. "" when
// there is none.
QString version(const QString &path);
// The version before at a path has been replaced by this process with the
// version after (the rename step calls it).
void replaced(const QString &before, const QString &after);
// Whether the version now at a path came there from the one seen there
// before by this process's replaces alone, one or more.
bool only(const QString &seen, const QString &now);

// While one lives, the replaces of this thread are made for another program
// (the recovery of a change that program left unfinished): they are not
// kept, so a window is told of them as of any other program's.
class ForOthers
{
public:
    ForOthers();
    ~ForOthers();
    ForOthers(const ForOthers &) = delete;
    ForOthers &operator=(const ForOthers &) = delete;
};

} // namespace OwnWrites
