#include "common/Turns.h"

#include <QElapsedTimer>
#include <algorithm>

namespace Turns {

QList<Figures> measure(int rounds, const QList<std::function<void()>> &steps)
{
    QList<QList<double>> times(steps.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            steps[i]();
            times[i] << timer.nsecsElapsed() / 1e6;
        }
    }
    QList<Figures> figures;
    for (QList<double> &list : times) {
        std::sort(list.begin(), list.end());
        figures << Figures{list.first(), list[rounds / 2]};
    }
    return figures;
}

} // namespace Turns
