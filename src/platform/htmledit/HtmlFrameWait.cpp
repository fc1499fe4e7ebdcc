#include "platform/htmledit/HtmlFrameWait.h"

#include "platform/htmledit/WidgetWatch.h"

#include <QEvent>
#include <QWidget>

namespace {

// About three frames: a view that shows nothing of the input does not hold the work longer.
constexpr int frameDeadlineMs = 50;

} // namespace

HtmlFrameWait::HtmlFrameWait(QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    // Never before the end: work handed again after it runs at once.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &HtmlFrameWait::run);
}

void HtmlFrameWait::watch(QWidget *target)
{
    if (watchWidget(*this, m_target, target))
        m_frameOwed.invalidate();
}

void HtmlFrameWait::afterFrame(std::function<void()> work)
{
    m_work = std::move(work);
    const qint64 left = m_frameOwed.isValid() ? frameDeadlineMs - m_frameOwed.elapsed() : 0;
    if (left > 0 && m_target && m_target->isVisible())
        m_deadline.start(int(left));
    else
        runSoon();
}

// Input that changes what the page shows owes a frame; a paint pays it.
bool HtmlFrameWait::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!m_frameOwed.isValid())
            m_frameOwed.start();
        break;
    case QEvent::Paint:
        m_frameOwed.invalidate();
        // Not inside the paint: the work may wait on the page.
        if (m_deadline.isActive())
            runSoon();
        break;
    default:
        break;
    }
    return false;
}

void HtmlFrameWait::runSoon()
{
    m_deadline.stop();
    QTimer::singleShot(0, this, &HtmlFrameWait::run);
}

void HtmlFrameWait::run()
{
    m_deadline.stop();
    if (const std::function<void()> work = std::exchange(m_work, {}))
        work();
}
