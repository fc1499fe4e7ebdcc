#pragma once

#include "platform/htmledit/HtmlFrameWait.h"
#include "platform/htmledit/HtmlInputGate.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class HtmlPassHost;

// When the display-changed pass runs, and the input gate it holds.
//
// A pass asked for while the page is busy (loading, a call, silence, a save's
// mark) waits until the host says it may start; one asked for meanwhile runs
// once. After the user's input the pass waits for the frame that shows it
// (a few frames after that input at most), so that the page draws the key
// before the pass reads and changes the page.
// While it runs, the user's input to the page is held. A change told
// during the pass raises another once it ends, if no pass saw it. A refused
// push of the handlers gets a few more attempts.
class HtmlDisplayPass : public QObject
{
    Q_OBJECT

public:
    explicit HtmlDisplayPass(HtmlPassHost &host, QObject *parent = nullptr);

    // The gate between the user and the page; the control holds it during its calls too.
    HtmlInputGate &gate() { return m_gate; }
    // Guards the widget that takes the page's input and shows its frames.
    void watch(QWidget *target);

    // Asks for a pass from the event loop.
    void schedule();
    // Runs the pass asked for while it could not start.
    void takeUpPending();
    // The page told of a change.
    void told();
    // A call into the page ended and none is left under way.
    void callsEnded();

    bool isRunning() const { return m_running; }
    // The handlers' first try at this pass.
    bool firstAttempt() const { return m_attempt == 0; }

    // Runs a step of the pass; a step that fails ends the pass.
    void step(const std::function<void()> &step);
    // The handlers' push was refused: true when the pass tries again.
    bool retry();
    // The page stopped answering: the pass ends, and runs again once it may.
    void endUntilAnswered();
    // A call is under way: the pass goes on once it has ended.
    void resumeAfterCall() { m_resumes = true; }
    void end();

    // Timing of the pass's pull and push.
    void pullStarted();
    void pullEnded();
    bool timePush(const std::function<bool()> &push);

signals:
    // After each pass: its time, and the time spent pulling and pushing, in nanoseconds.
    void timed(qint64 total, qint64 pull, qint64 push);

private:
    void run();

    HtmlPassHost &m_host;
    HtmlInputGate m_gate;
    HtmlFrameWait m_frame;
    bool m_running = false;
    bool m_queued = false;
    bool m_pending = false;
    // The page told of a change while the pass ran.
    bool m_toldDuring = false;
    // The pass waits for the end of the call it came in.
    bool m_resumes = false;
    int m_attempt = 0;
    QElapsedTimer m_clock;
    qint64 m_pullStart = 0;
    qint64 m_pull = 0;
    qint64 m_push = 0;
};
