#include "htmledit/ScreenTiming.h"

#include "common/LoopWait.h"

#include <cmath>

#include <QEvent>
#include <QTimer>
#include <QTest>
#include <QWidget>

namespace {

// No paint for this long: whatever the page had on its way has been shown.
constexpr qint64 QuietNs = 30'000'000;
constexpr int FrameWaitMs = 10000;
// The page's frame clock runs at 60 Hz.
constexpr double FrameMs = 1000.0 / 60;
// The golden ratio's fraction: the shares of a frame it gives key after key
// cover the frame evenly, the same for every page typed into.
constexpr double PhaseStep = 0.6180339887498949;

} // namespace

ScreenTiming::ScreenTiming(QWidget *target)
    : m_target(target)
{
    m_clock.start();
    target->installEventFilter(this);
}

ScreenTiming::~ScreenTiming()
{
    m_target->removeEventFilter(this);
}

bool ScreenTiming::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        m_lastPaint = m_clock.nsecsElapsed();
        if (m_shown < 0)
            m_shown = m_lastPaint;
    }
    return false;
}

// The quiet is mostly seen at the wait's own 100 ms wake-up: six frames
// after a wait that began at the last paint. Without the phase, every key
// went to the page at one point of the frame clock, and the figures told
// where that point fell more than what a key costs.
void ScreenTiming::awaitQuiet(qsizetype keyNumber)
{
    QElapsedTimer quiet;
    quiet.start();
    LoopWait::until([&] { return m_clock.nsecsElapsed() - m_lastPaint >= QuietNs && quiet.nsecsElapsed() >= QuietNs; },
                    FrameWaitMs);
    QTimer phase;
    phase.setSingleShot(true);
    phase.setTimerType(Qt::PreciseTimer);
    phase.start(int(std::fmod(double(keyNumber) * PhaseStep, 1.0) * FrameMs));
    LoopWait::until([&phase] { return !phase.isActive(); }, FrameWaitMs);
}

double ScreenTiming::key(char character)
{
    m_shown = -1;
    const qint64 sent = m_clock.nsecsElapsed();
    QTest::keyClick(m_target, character);
    if (!LoopWait::until([&] { return m_shown >= 0; }, FrameWaitMs))
        return -1;
    return double(m_shown - sent) / 1e6;
}
