#pragma once

#include "platform/fs/ReplaceSteps.h"

#include <QList>

// Replace steps that time each sync of a work file, so a benchmark can
// leave the disk's part out of its figures (install with setReplaceSteps).
class TimedSync : public ReplaceSteps
{
public:
    // ms of each sync, in order.
    QList<double> times;
    // The calling thread's CPU ms of each sync, in order: what a benchmark
    // in CPU time leaves out.
    QList<double> cpuTimes;

    bool sync(QFile &file, QString *error) override;
};
