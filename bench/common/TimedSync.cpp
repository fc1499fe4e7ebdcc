/*
 * Wraps the base class's sync and records both its wall time and the calling thread's CPU time, in
 * milliseconds, then passes the sync's result through.
 */
#include "common/TimedSync.h"

#include "common/Turns.h"

#include <QElapsedTimer>

bool TimedSync::sync(QFile &file, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    bool synced = false;
    cpuTimes << Turns::cpu([&] { synced = ReplaceSteps::sync(file, error); });
    times << double(timer.nsecsElapsed()) / 1e6;
    return synced;
}
