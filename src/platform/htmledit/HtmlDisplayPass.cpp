/*
 * Runs each pass through a few flags. schedule asks for one run after the next frame; run starts
 * it unless one is running or the host forbids it, leaving it pending; every step goes through
 * step, so a failure ends the pass. end releases the input gate, reports the timings and schedules
 * again when a run was refused meanwhile.
 */
#include "platform/htmledit/HtmlDisplayPass.h"

#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlPassHost.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/CommandGuard.h"

#include <QTimer>

namespace {

// Allowed passes per display change when the page keeps changing under them.
constexpr int passAttempts = 3;

} // namespace

HtmlDisplayPass::HtmlDisplayPass(HtmlPassHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

void HtmlDisplayPass::watch(QWidget *target)
{
    m_gate.watch(target);
    m_frame.watch(target);
}

void HtmlDisplayPass::schedule()
{
    // m_queued folds every ask made before the frame into one run; clearing m_pending keeps a
    // refused run from being taken up twice.
    m_pending = false;
    if (m_queued)
        return;
    m_queued = true;
    m_frame.afterFrame([this] {
        m_queued = false;
        run();
    });
}

void HtmlDisplayPass::takeUpPending()
{
    if (m_pending)
        schedule();
}

void HtmlDisplayPass::told()
{
    // During a pass its end decides: the pass's own push is told of too.
    if (m_running)
        m_toldDuring = true;
    else if (m_host.toldUnseen())
        schedule();
}

void HtmlDisplayPass::callsEnded()
{
    // The continuation is posted through a zero timer, so it runs from the event loop once the
    // ending call has unwound.
    if (std::exchange(m_resumes, false))
        QTimer::singleShot(0, this, [this] { step([this] { m_host.continuePass(); }); });
    if (!m_running)
        takeUpPending();
}

void HtmlDisplayPass::run()
{
    if (m_running || !m_host.passMayStart()) {
        m_pending = true;
        return;
    }
    m_clock.start();
    m_pull = 0;
    m_push = 0;
    m_attempt = 0;
    m_toldDuring = false;
    m_running = true;
    m_gate.hold();
    step([this] { m_host.pullForPass(); });
}

void HtmlDisplayPass::step(const std::function<void()> &step)
{
    try {
        step();
        return;
    } catch (const HtmlPageError &error) {
        // Not the pass's own failure: the user hears of it once the waits are over.
        EventWait::whenIdle(this, [error] { CommandGuard::report(error); });
    } catch (const std::exception &error) {
        m_host.passFailed();
        // The pass stops without a message; the log keeps why.
        qWarning("A display-changed pass failed: %s", qPrintable(VellumorError::describe(error)));
    }
    end();
}

bool HtmlDisplayPass::retry()
{
    // With three attempts, retry is true after the first and second refusal and false after the
    // third.
    return ++m_attempt < passAttempts;
}

void HtmlDisplayPass::endUntilAnswered()
{
    m_pending = true;
    end();
}

void HtmlDisplayPass::end()
{
    m_running = false;
    m_gate.release();
    emit timed(m_clock.nsecsElapsed(), m_pull, m_push);
    // A pending run reschedules regardless; a change told during the pass only while the host
    // still reports it unseen.
    if (m_pending || (std::exchange(m_toldDuring, false) && m_host.toldUnseen()))
        schedule();
}

void HtmlDisplayPass::pullStarted()
{
    m_pullStart = m_clock.nsecsElapsed();
}

void HtmlDisplayPass::pullEnded()
{
    m_pull += m_clock.nsecsElapsed() - m_pullStart;
}

bool HtmlDisplayPass::timePush(const std::function<bool()> &push)
{
    const qint64 start = m_clock.nsecsElapsed();
    const bool applied = push();
    m_push += m_clock.nsecsElapsed() - start;
    return applied;
}
