#pragma once

#include "platform/fs/ReplaceSteps.h"

#include <functional>

// Every step of a write, counted while the object lives: each write of a
// work file's bytes, each sync, each rename and each link that keeps an old
// content. At step number stopAt the process is killed before it takes the
// step: so a run can be cut short wherever a file was made but not yet
// filled, filled but not yet synced, or synced but not yet renamed.
class KilledAtStep : public ReplaceSteps
{
public:
    explicit KilledAtStep(int stopAt);
    ~KilledAtStep() override;
    KilledAtStep(const KilledAtStep &) = delete;
    KilledAtStep &operator=(const KilledAtStep &) = delete;

    bool write(QFile &file, QByteArrayView bytes) override;
    bool sync(QFile &file, QString *error) override;
    bool rename(const QString &from, const QString &to, QString *error) override;
    bool keep(const QString &from, const QString &to, QString *error) override;
    int count() const { return m_count; }

    // The steps work takes, run to its end here.
    static int stepsOf(const std::function<void()> &work);
    // Runs work in a child process that is killed at step stopAt; true when
    // it was killed there.
    static bool killedAt(int stopAt, const std::function<void()> &work);

private:
    void step();

    int m_count = 0;
    int m_stopAt;
};
