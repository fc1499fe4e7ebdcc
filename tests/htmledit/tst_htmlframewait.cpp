#include "platform/htmledit/HtmlFrameWait.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

#include <memory>

// Work after the user's input waits for the frame that shows it, never
// longer than a few frames; without input it is not held.
class tst_HtmlFrameWait : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_view = std::make_unique<QWidget>();
        m_view->resize(200, 100);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The first paints are over: none comes unasked.
        QCoreApplication::processEvents();
        m_wait = std::make_unique<HtmlFrameWait>();
        m_wait->watch(m_view.get());
        m_runs = 0;
    }

    void cleanup()
    {
        m_wait.reset();
        m_view.reset();
    }

    void waitsForThePaintAfterInput_data()
    {
        QTest::addColumn<int>("input");
        QTest::newRow("key") << int(QEvent::KeyPress);
        QTest::newRow("click") << int(QEvent::MouseButtonPress);
    }

    void waitsForThePaintAfterInput()
    {
        QFETCH(int, input);
        send(QEvent::Type(input));
        m_wait->afterFrame([this] { ++m_runs; });
        QCoreApplication::processEvents();
        QCOMPARE(m_runs, 0);
        m_view->repaint();
        QTRY_COMPARE(m_runs, 1);
        // Paid for: the next work is not held.
        m_wait->afterFrame([this] { ++m_runs; });
        QTRY_COMPARE(m_runs, 2);
    }

    void runsAtOnceWithoutInput()
    {
        // A key release owes no frame.
        send(QEvent::KeyRelease);
        m_wait->afterFrame([this] { ++m_runs; });
        QCOMPARE(m_runs, 0);
        QCoreApplication::processEvents();
        QCOMPARE(m_runs, 1);
    }

    void runsByTheDeadlineWithoutPaint()
    {
        send(QEvent::KeyPress);
        QElapsedTimer clock;
        clock.start();
        m_wait->afterFrame([this] { ++m_runs; });
        QTRY_COMPARE_WITH_TIMEOUT(m_runs, 1, 5000);
        QVERIFY(clock.elapsed() >= 40);
    }

    // The end is counted from the first input the view has not shown: work
    // handed again after it (a pass a call put off), even after more input,
    // runs at once, so that work asked for again and again still runs.
    void workHandedAgainAfterTheEndRunsAtOnce_data()
    {
        QTest::addColumn<bool>("moreInput");
        QTest::newRow("again") << false;
        QTest::newRow("after more input") << true;
    }

    void workHandedAgainAfterTheEndRunsAtOnce()
    {
        QFETCH(bool, moreInput);
        send(QEvent::KeyPress);
        m_wait->afterFrame([this] { ++m_runs; });
        QTRY_COMPARE_WITH_TIMEOUT(m_runs, 1, 5000);
        if (moreInput)
            send(QEvent::KeyPress);
        m_wait->afterFrame([this] { ++m_runs; });
        QCoreApplication::processEvents();
        QCOMPARE(m_runs, 2);
    }

    void hiddenViewDoesNotHold()
    {
        send(QEvent::KeyPress);
        m_view->hide();
        m_wait->afterFrame([this] { ++m_runs; });
        QCoreApplication::processEvents();
        QCOMPARE(m_runs, 1);
    }

    // Work handed again before it ran replaces it: it runs once.
    void latestWorkRunsOnce()
    {
        send(QEvent::KeyPress);
        int first = 0;
        m_wait->afterFrame([&first] { ++first; });
        m_wait->afterFrame([this] { ++m_runs; });
        m_view->repaint();
        QTRY_COMPARE(m_runs, 1);
        QCoreApplication::processEvents();
        QCOMPARE(first, 0);
    }

private:
    void send(QEvent::Type type)
    {
        if (type == QEvent::MouseButtonPress) {
            QMouseEvent event(type, QPointF(5, 5), m_view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(m_view.get(), &event);
            return;
        }
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(m_view.get(), &event);
    }

    std::unique_ptr<QWidget> m_view;
    std::unique_ptr<HtmlFrameWait> m_wait;
    int m_runs = 0;
};

QTEST_MAIN(tst_HtmlFrameWait)
#include "tst_htmlframewait.moc"
