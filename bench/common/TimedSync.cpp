#include "common/TimedSync.h"

#include <QElapsedTimer>

bool TimedSync::sync(QFile &file, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    const bool synced = ReplaceSteps::sync(file, error);
    times << double(timer.nsecsElapsed()) / 1e6;
    return synced;
}
