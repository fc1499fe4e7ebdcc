#pragma once

#include <QList>
#include <QString>

// The calls of this process that make a file's bytes or a folder's names
// durable (fsync, fdatasync), as the system is asked them, while the object
// lives: for each, what the descriptor named then, and whether it was a
// folder. The calls themselves go on to the system. One object at a time.
class SyncCalls
{
public:
    struct Call
    {
        QString path;
        bool folder = false;
    };

    SyncCalls();
    ~SyncCalls();
    SyncCalls(const SyncCalls &) = delete;
    SyncCalls &operator=(const SyncCalls &) = delete;

    QList<Call> calls() const;
    // The paths of the calls, in order; folders end with "/".
    QStringList paths() const;
};
