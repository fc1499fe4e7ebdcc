#pragma once

#include <QList>
#include <QString>

// Who holds or waits for a lock between processes (flock(2)) on a file, as
// this computer's system lists them (/proc/locks). A holder on another
// computer sharing the folder is not listed here.
namespace LockHolders {

struct Process
{
    qint64 pid = 0;
    QString program; // as the system names it; "" when it cannot be read
};

// The processes of this computer that hold a lock on the file now at path.
QList<Process> holding(const QString &path);
// Whether a process or thread waits for a lock on the file now at path.
bool waitedFor(const QString &path);

} // namespace LockHolders
