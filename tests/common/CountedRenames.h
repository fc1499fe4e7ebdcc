#pragma once

#include "platform/fs/ReplaceSteps.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <functional>

// What a change cut short must leave, one or the other: the files before
// it and after it as a run to its end leaves them; and the steps that run
// took.
struct ChangeStates
{
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after; // empty when the change failed
    int renames = 0;
};

// The steps that put a file under a new name (renames, and the links that
// keep old contents), counted while the object lives; at step number stopAt
// the process is killed before it takes that step, or the step fails, or
// it and every later one fail (a disk that refuses them from then on), or
// the run pauses in pause before it takes the step (a slow disk). 0 stops
// at none.
class CountedRenames : public ReplaceSteps
{
public:
    enum class At { Kill, Fail, FailFrom, Pause };
    CountedRenames(int stopAt, At at, std::function<void()> pause = {});
    ~CountedRenames() override;
    CountedRenames(const CountedRenames &) = delete;
    CountedRenames &operator=(const CountedRenames &) = delete;

    bool rename(const QString &from, const QString &to, QString *error) override;
    bool keep(const QString &from, const QString &to, QString *error) override;
    int count() const { return m_count; }
    // The files that took a new name (rename targets), in order.
    QStringList targets() const { return m_targets; }

    // Runs work in a child process that is killed at step stopAt; true when
    // it was killed there.
    static bool killedAt(int stopAt, const std::function<void()> &work);
    // Runs change (true when it went through) to its end, counting its
    // steps, between two snapshots.
    static ChangeStates reference(const std::function<QMap<QString, QByteArray>()> &snapshot,
                                  const std::function<bool()> &change);

private:
    bool step(QString *error);

    int m_count = 0;
    QStringList m_targets;
    int m_stopAt;
    At m_at;
    std::function<void()> m_pause;
};
