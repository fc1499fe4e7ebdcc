/*
 * Installs itself as the replace-step hook while alive, counts each rename and keep, and lets step
 * decide whether the real step runs, fails, pauses or the process dies.
 */
#include "common/CountedRenames.h"

#include "common/TestSupport.h"

#include <csignal>
#include <utility>

CountedRenames::CountedRenames(int stopAt, At at, std::function<void()> pause)
    : m_stopAt(stopAt)
    , m_at(at)
    , m_pause(std::move(pause))
{
    setReplaceSteps(this);
}

CountedRenames::~CountedRenames()
{
    setReplaceSteps(nullptr);
}

bool CountedRenames::rename(const QString &from, const QString &to, QString *error)
{
    m_targets << to;
    return step(error) && ReplaceSteps::rename(from, to, error);
}

bool CountedRenames::keep(const QString &from, const QString &to, QString *error)
{
    return step(error) && ReplaceSteps::keep(from, to, error);
}

bool CountedRenames::step(QString *error)
{
    ++m_count;
    // With stopAt 3, steps 1 and 2 pass, and step 3 is handled below; step 4 passes, except under
    // FailFrom, where every later step fails too. stopAt 0 passes every step.
    if (m_stopAt == 0 || m_count < m_stopAt || (m_count > m_stopAt && m_at != At::FailFrom))
        return true;
    if (m_at == At::Pause) {
        m_pause();
        return true;
    }
    if (m_at == At::Kill)
        ::raise(SIGKILL);
    *error = QStringLiteral("The disk refused the rename.");
    return false;
}

bool CountedRenames::killedAt(int stopAt, const std::function<void()> &work)
{
    return TestSupport::killedIn([&] {
        CountedRenames counted(stopAt, At::Kill);
        work();
    });
}

ChangeStates CountedRenames::reference(const std::function<QMap<QString, QByteArray>()> &snapshot,
                                       const std::function<bool()> &change)
{
    ChangeStates states;
    states.before = snapshot();
    // stopAt 0 never stops, so the change runs to its end while its steps are counted; after stays
    // empty when change reports failure.
    CountedRenames counted(0, At::Fail);
    if (change())
        states.after = snapshot();
    states.renames = counted.count();
    return states;
}
