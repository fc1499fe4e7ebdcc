#pragma once

#include <QList>
#include <functional>

// Times several runs that take turns round by round, so a busy machine
// slows them alike.
namespace Turns {

struct Figures
{
    double best;   // ms
    double median; // ms
};

// Figures of each step, in the order given.
QList<Figures> measure(int rounds, const QList<std::function<void()>> &steps);

} // namespace Turns
