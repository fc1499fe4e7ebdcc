/*
 * Times benchmark steps that take turns round by round and reduces each step's milliseconds to
 * best, median and worst. measure and measureCpu wrap plain steps in wall-clock or thread-CPU
 * timers and pass them to measureCounted, which runs every step once per round in the given order.
 * The remaining helpers combine the figures and format report lines.
 */
#include "common/Turns.h"

#include <QElapsedTimer>
#include <algorithm>
#include <numeric>
#include <time.h>

namespace Turns {

QList<Figures> measure(int rounds, const QList<std::function<void()>> &steps)
{
    QList<std::function<double()>> counted;
    for (const std::function<void()> &step : steps)
        counted << timed(step);
    return measureCounted(rounds, counted);
}

std::function<double()> timed(const std::function<void()> &step)
{
    return [step] {
        QElapsedTimer timer;
        timer.start();
        step();
        return double(timer.nsecsElapsed()) / 1e6;
    };
}

double cpu(const std::function<void()> &step)
{
    const auto milliseconds = [] {
        timespec now;
        // This clock counts only the calling thread, so work in other threads and time spent
        // waiting for the disk are left out.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    };
    const double start = milliseconds();
    step();
    return milliseconds() - start;
}

std::function<double()> cpuAfter(const std::function<void()> &untimed, const std::function<void()> &step)
{
    return [untimed, step] {
        untimed();
        return cpu(step);
    };
}

QList<Figures> measureCpu(int rounds, const QList<std::function<void()>> &steps)
{
    QList<std::function<double()>> counted;
    for (const std::function<void()> &step : steps)
        counted << [step] { return cpu(step); };
    return measureCounted(rounds, counted);
}

QList<Figures> measureCounted(int rounds, const QList<std::function<double()>> &steps)
{
    QList<QList<double>> times(steps.size());
    for (int round = 0; round < rounds; ++round) {
        // Every step runs once within a round before the next round starts, so a slowdown during a
        // round affects all steps alike.
        for (qsizetype i = 0; i < steps.size(); ++i)
            times[i] << steps[i]();
    }
    QList<Figures> result;
    for (const QList<double> &list : times)
        result << figures(list);
    return result;
}

Figures figures(QList<double> times)
{
    std::sort(times.begin(), times.end());
    // The median is the element at size / 2, the upper middle for an even count. For example, the
    // sorted times {1, 2, 3, 4} give a median of 3.
    return times.isEmpty() ? Figures() : Figures{times.first(), times[times.size() / 2], times.last()};
}

double mean(const QList<double> &times)
{
    return times.isEmpty() ? 0 : std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
}

double percentile(QList<double> times, int percent)
{
    std::sort(times.begin(), times.end());
    // The index is size * percent / 100, capped at the last element. With 10 times, 95 percent
    // picks index 9, and 100 percent would give 10, which is capped to 9.
    return times.isEmpty() ? 0 : times[std::min(times.size() - 1, times.size() * percent / 100)];
}

Figures sum(const Figures &a, const Figures &b)
{
    return Figures{a.best + b.best, a.median + b.median, a.worst + b.worst};
}

QString line(const QString &what, const Figures &figures)
{
    // The negative width pads what on the right to 40 columns, and each number takes 8 columns
    // with one decimal.
    return QStringLiteral("%1 median %2 ms  best %3 ms")
        .arg(what, -40)
        .arg(figures.median, 8, 'f', 1)
        .arg(figures.best, 8, 'f', 1);
}

QString line(const QString &what, const Figures &figures, const Figures &baseline, double target)
{
    // The ratios divide by the baseline, so values above 1 mean slower. For example, a median of
    // 12 ms against 8 ms prints 1.50x.
    QString text = line(what, figures)
        + QStringLiteral("  %1x (best %2x)")
              .arg(figures.median / baseline.median, 0, 'f', 2)
              .arg(figures.best / baseline.best, 0, 'f', 2);
    if (target > 0)
        text += QStringLiteral("  target <= %1x").arg(target, 0, 'f', 1);
    return text;
}

} // namespace Turns
