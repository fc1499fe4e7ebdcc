#include "platform/htmledit/HtmlDisplayPass.h"
#include "platform/htmledit/HtmlPassHost.h"

#include <QRegularExpression>
#include <QtTest>

#include <stdexcept>

namespace {

// A control that takes each step of the pass as the test tells it: its pull
// answers at once unless held, and its handlers' push is refused as often
// as asked.
class StandInHost : public HtmlPassHost
{
public:
    HtmlDisplayPass *pass = nullptr;
    bool busy = false;
    bool unseen = false;
    // The page told of a change after the handlers looked at it.
    bool toldAfterHandlers = false;
    bool holdPull = false;
    bool failHandlers = false;
    int refusals = 0;
    int pulls = 0;
    int handled = 0;
    int failed = 0;
    // Whether the user's input was held while the handlers ran.
    QList<bool> gateHeld;

    bool passMayStart() const override { return !busy; }
    bool toldUnseen() const override { return unseen; }
    void pullForPass() override
    {
        ++pulls;
        if (!holdPull)
            continuePass();
    }
    void continuePass() override
    {
        ++handled;
        gateHeld.append(pass->gate().isHolding());
        unseen = toldAfterHandlers;
        if (failHandlers)
            throw std::runtime_error("handler failed");
        const bool applied = refusals == 0;
        if (!applied)
            --refusals;
        if (applied || !pass->retry()) {
            pass->end();
            return;
        }
        pullForPass();
    }
    void passFailed() override { ++failed; }
};

// Runs what the event loop has been handed, as the control's own loop would.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class tst_htmldisplaypass : public QObject
{
    Q_OBJECT

private:
    StandInHost m_host;
    std::unique_ptr<HtmlDisplayPass> m_pass;

private slots:
    void init()
    {
        m_host = StandInHost();
        m_pass = std::make_unique<HtmlDisplayPass>(m_host);
        m_host.pass = m_pass.get();
    }

    // Asked for many times before the event loop runs: one pass.
    void manyAsksRunOnePass()
    {
        QSignalSpy timed(m_pass.get(), &HtmlDisplayPass::timed);
        m_pass->schedule();
        m_pass->schedule();
        m_pass->schedule();
        settle();
        QCOMPARE(m_host.handled, 1);
        QCOMPARE(timed.count(), 1);
        QVERIFY(!m_pass->isRunning());
        QVERIFY(!m_pass->gate().isHolding());
    }

    // A pass asked for while the page is busy waits, and runs once, when the
    // last call has ended.
    void busyPageDefersPass()
    {
        m_host.busy = true;
        m_pass->schedule();
        settle();
        QCOMPARE(m_host.pulls, 0);
        m_host.busy = false;
        m_pass->callsEnded();
        settle();
        QCOMPARE(m_host.handled, 1);
        m_pass->callsEnded();
        settle();
        QCOMPARE(m_host.handled, 1);
    }

    // The user's input waits while the handlers run, and flows after.
    void gateHeldOnlyDuringPass()
    {
        m_host.holdPull = true;
        m_pass->schedule();
        settle();
        QVERIFY(m_pass->isRunning());
        QVERIFY(m_pass->gate().isHolding());
        m_pass->step([this] { m_host.continuePass(); });
        QCOMPARE(m_host.gateHeld, QList<bool>{true});
        QVERIFY(!m_pass->isRunning());
        QVERIFY(!m_pass->gate().isHolding());
    }

    // A change told during the pass raises another only when the handlers
    // did not see it; told between passes, only an unseen one raises one.
    void toldChanges_data()
    {
        QTest::addColumn<bool>("duringPass");
        QTest::addColumn<bool>("unseen");
        QTest::addColumn<int>("passes");
        QTest::newRow("during the pass, unseen") << true << true << 2;
        QTest::newRow("during the pass, seen") << true << false << 1;
        QTest::newRow("between passes, unseen") << false << true << 1;
        QTest::newRow("between passes, seen") << false << false << 0;
    }
    void toldChanges()
    {
        QFETCH(bool, duringPass);
        QFETCH(bool, unseen);
        QFETCH(int, passes);
        if (duringPass) {
            m_host.holdPull = true;
            m_pass->schedule();
            settle();
            // The handlers' own push, or a change after they looked.
            m_pass->told();
            m_host.holdPull = false;
            m_host.toldAfterHandlers = unseen;
            m_pass->step([this] { m_host.continuePass(); });
            m_host.toldAfterHandlers = false;
            QCOMPARE(m_host.handled, 1);
        } else {
            m_host.unseen = unseen;
            m_pass->told();
        }
        settle();
        QCOMPARE(m_host.handled, passes);
    }

    // A push the page keeps refusing gets three tries in all, then the pass ends.
    void refusedPushRetries_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("tries");
        QTest::newRow("applied at once") << 0 << 1;
        QTest::newRow("refused once") << 1 << 2;
        QTest::newRow("refused twice") << 2 << 3;
        QTest::newRow("always refused") << 10 << 3;
    }
    void refusedPushRetries()
    {
        QFETCH(int, refusals);
        QFETCH(int, tries);
        m_host.refusals = refusals;
        m_pass->schedule();
        settle();
        QCOMPARE(m_host.handled, tries);
        QCOMPARE(m_host.pulls, tries);
        QVERIFY(!m_pass->isRunning());
        // The next pass starts counting again.
        m_host.refusals = 1;
        m_pass->schedule();
        settle();
        QCOMPARE(m_host.handled, tries + 2);
    }

    // Handlers that fail end the pass: their changes are dropped and input flows.
    void failedStepEndsPass()
    {
        m_host.failHandlers = true;
        QSignalSpy timed(m_pass.get(), &HtmlDisplayPass::timed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("display-changed pass failed")));
        m_pass->schedule();
        settle();
        QCOMPARE(m_host.failed, 1);
        QCOMPARE(timed.count(), 1);
        QVERIFY(!m_pass->isRunning());
        QVERIFY(!m_pass->gate().isHolding());
    }

    // The pull answered inside another call's wait: the handlers run once
    // that call has ended, never inside it.
    void resumesAfterCall()
    {
        m_host.holdPull = true;
        m_pass->schedule();
        settle();
        m_pass->resumeAfterCall();
        settle();
        QCOMPARE(m_host.handled, 0);
        m_pass->callsEnded();
        QCOMPARE(m_host.handled, 0);
        settle();
        QCOMPARE(m_host.handled, 1);
        QVERIFY(!m_pass->isRunning());
    }

    // A page that stopped answering ends the pass; it runs again once the
    // page answers, and not before.
    void silencedPassRunsAgain()
    {
        m_host.holdPull = true;
        m_pass->schedule();
        settle();
        m_host.busy = true;
        m_pass->endUntilAnswered();
        settle();
        QCOMPARE(m_host.pulls, 1);
        QVERIFY(!m_pass->gate().isHolding());
        m_host.busy = false;
        m_host.holdPull = false;
        m_pass->takeUpPending();
        settle();
        QCOMPARE(m_host.pulls, 2);
        QCOMPARE(m_host.handled, 1);
    }
};

QTEST_MAIN(tst_htmldisplaypass)
#include "tst_htmldisplaypass.moc"
