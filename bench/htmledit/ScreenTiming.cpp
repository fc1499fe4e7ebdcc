#include "htmledit/ScreenTiming.h"

#include "common/LoopWait.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

namespace {

// No paint for this long: whatever the page had on its way has been shown.
constexpr qint64 QuietNs = 30'000'000;
constexpr int FrameWaitMs = 10000;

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

void ScreenTiming::awaitQuiet()
{
    QElapsedTimer quiet;
    quiet.start();
    LoopWait::until([&] { return m_clock.nsecsElapsed() - m_lastPaint >= QuietNs && quiet.nsecsElapsed() >= QuietNs; },
                    FrameWaitMs);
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
