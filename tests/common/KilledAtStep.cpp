/*
 * Counts each write, sync, rename and keep while installed as the replace-step hook, and kills the
 * process before the chosen step; stepsOf measures a full run, and killedAt cuts one short in a
 * child.
 */
#include "common/KilledAtStep.h"

#include "common/TestSupport.h"

#include <csignal>

KilledAtStep::KilledAtStep(int stopAt)
    : m_stopAt(stopAt)
{
    setReplaceSteps(this);
}

KilledAtStep::~KilledAtStep()
{
    setReplaceSteps(nullptr);
}

void KilledAtStep::step()
{
    // Counting starts at 1, so stopAt 0 never kills, which stepsOf relies on; with stopAt 2 the
    // process dies before the second real step.
    if (++m_count == m_stopAt)
        ::raise(SIGKILL);
}

bool KilledAtStep::write(QFile &file, QByteArrayView bytes)
{
    step();
    return ReplaceSteps::write(file, bytes);
}

bool KilledAtStep::sync(QFile &file, QString *error)
{
    step();
    return ReplaceSteps::sync(file, error);
}

bool KilledAtStep::rename(const QString &from, const QString &to, QString *error)
{
    step();
    return ReplaceSteps::rename(from, to, error);
}

bool KilledAtStep::keep(const QString &from, const QString &to, QString *error)
{
    step();
    return ReplaceSteps::keep(from, to, error);
}

int KilledAtStep::stepsOf(const std::function<void()> &work)
{
    const KilledAtStep counted(0);
    work();
    return counted.count();
}

bool KilledAtStep::killedAt(int stopAt, const std::function<void()> &work)
{
    return TestSupport::killedIn([&] {
        const KilledAtStep counted(stopAt);
        work();
    });
}
