#pragma once

#include <QList>
#include <QString>
#include <functional>

// Times several runs that take turns round by round, so a busy machine
// slows them alike, and prints figures against a baseline measured in the
// same run.
namespace Turns {

struct Figures
{
    double best = 0;   // ms
    double median = 0; // ms
    double worst = 0;  // ms
};

// Figures of each step, in the order given.
QList<Figures> measure(int rounds, const QList<std::function<void()>> &steps);
// The same for steps that answer the milliseconds to count themselves
// (their whole time less a part timed apart).
QList<Figures> measureCounted(int rounds, const QList<std::function<double()>> &steps);

// A step whose whole time counts, for measureCounted.
std::function<double()> timed(const std::function<void()> &step);
// The calling thread's CPU time of the step, in ms: the disk's waits and
// other processes are left out.
double cpu(const std::function<void()> &step);
// A step for measureCounted: the CPU time of step, after untimed, which
// readies what it works on (a tree emptied before its fill) outside the time.
std::function<double()> cpuAfter(const std::function<void()> &untimed, const std::function<void()> &step);
// measure() in the calling thread's CPU time.
QList<Figures> measureCpu(int rounds, const QList<std::function<void()>> &steps);

// The best, the median and the worst of a list of times.
Figures figures(QList<double> times);
// The mean of the times; 0 without times.
double mean(const QList<double> &times);
// The time at the given percentage of the sorted times; 0 without times.
double percentile(QList<double> times, int percent);
// Two steps taken one after the other.
Figures sum(const Figures &a, const Figures &b);

// "what  median ... ms  best ... ms"; against a baseline also the ratios of
// the medians and of the bests, and the target when there is one.
QString line(const QString &what, const Figures &figures);
QString line(const QString &what, const Figures &figures, const Figures &baseline, double target = 0);

} // namespace Turns
