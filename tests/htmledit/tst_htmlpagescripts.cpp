#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/htmledit/HtmlScriptPage.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A page that runs no script: it keeps what it is handed and answers it as
// a page would, from the event loop, while it is answering; a stopped page
// keeps the scripts until it answers again, oldest first. Its clock may run
// ahead of the program's, as a page that reaches a script late.
class StandInPage : public HtmlScriptPage
{
public:
    struct Script
    {
        QString text;
        std::function<void(const QVariant &)> answered;
    };

    void runScript(const QString &script, const std::function<void(const QVariant &)> &answered) override
    {
        if (!dropping.isEmpty() && script.contains(dropping))
            return;
        held.append({script, answered});
        if (answering)
            answerHeld();
    }

    // Answers every script held, in order, from the event loop.
    void answerAgain()
    {
        answering = true;
        answerHeld();
    }

    // The numbers of the scripts that started, as the page notes them.
    QList<int> began;
    QList<Script> held;
    bool answering = true;
    // Scripts holding this text are dropped unanswered, as the browser drops
    // those whose document went away.
    QString dropping;
    qint64 clockAhead = 0;
    QString value = QStringLiteral("value");

private:
    void answerHeld()
    {
        QTimer::singleShot(0, &m_context, [this] {
            while (!held.isEmpty())
                answer(held.takeFirst());
        });
    }

    // Answers due when the page goes are not given.
    QObject m_context;

    void answer(const Script &script)
    {
        static const QRegularExpression deadline(QStringLiteral(R"(Date\.now\(\) > (\d+)\) 'late')"));
        static const QRegularExpression number(QStringLiteral(R"(vellumorEdit\.began\((\d+)\))"));
        const QRegularExpressionMatch limit = deadline.match(script.text);
        if (limit.hasMatch() && QDateTime::currentMSecsSinceEpoch() + clockAhead > limit.captured(1).toLongLong()) {
            script.answered(QStringLiteral("late"));
            return;
        }
        const QRegularExpressionMatch began = number.match(script.text);
        if (began.hasMatch())
            this->began.append(began.captured(1).toInt());
        script.answered(value);
    }
};

// Short waits: what is tested is how a call ends, not how long it takes.
constexpr HtmlPageScripts::Times quick{20, 40};

} // namespace

// The editing control's page scripts against a stand-in page: the deadline
// of a script, the silence after one went unanswered, and what a script
// reported as failed may still have done.
class tst_htmlpagescripts : public QObject
{
    Q_OBJECT
private slots:
    void answeredScriptGivesItsValue()
    {
        StandInPage page;
        HtmlPageScripts scripts(page);
        QCOMPARE(scripts.run(QStringLiteral("work()")), std::optional<QString>(QStringLiteral("value")));
        QCOMPARE(page.began, QList<int>{1});
        QVERIFY(!scripts.silent());
        QVERIFY(scripts.lost().isEmpty());
    }

    // A stopped page: the script and the probe after it go unanswered; a
    // dropped script: the probe is answered first.
    void unansweredScriptIsLost_data()
    {
        QTest::addColumn<bool>("probeAnswered");
        QTest::newRow("page stopped") << false;
        QTest::newRow("script dropped") << true;
    }
    void unansweredScriptIsLost()
    {
        QFETCH(bool, probeAnswered);
        StandInPage page;
        HtmlPageScripts scripts(page);
        scripts.setTimes(quick);
        QSignalSpy silenced(&scripts, &HtmlPageScripts::silenced);
        if (probeAnswered)
            page.dropping = QStringLiteral("work()");
        else
            page.answering = false;
        QCOMPARE(scripts.run(QStringLiteral("work()")), std::nullopt);
        QVERIFY(scripts.silent());
        QCOMPARE(silenced.size(), 1);
    }

    // After a lost script every call fails at once, without reaching the
    // page; the page's first answer ends the silence.
    void silenceLastsUntilThePageAnswers()
    {
        StandInPage page;
        HtmlPageScripts scripts(page);
        scripts.setTimes(quick);
        QSignalSpy answeredAgain(&scripts, &HtmlPageScripts::answeredAgain);
        page.answering = false;
        QCOMPARE(scripts.run(QStringLiteral("first()")), std::nullopt);
        const int sent = scripts.scriptsSent();
        QCOMPARE(scripts.run(QStringLiteral("second()")), std::nullopt);
        QCOMPARE(scripts.scriptsSent(), sent);
        QVERIFY(answeredAgain.isEmpty());

        page.answerAgain();
        QVERIFY(answeredAgain.wait());
        QVERIFY(!scripts.silent());
        QCOMPARE(scripts.run(QStringLiteral("third()")), std::optional<QString>(QStringLiteral("value")));
    }

    // A script that reaches the page after its deadline does not run: it
    // counts as lost, and there is nothing of it to take back. One that ran
    // unanswered is kept, for the page to take back what it did.
    void lateScriptsDoNotRun_data()
    {
        QTest::addColumn<qint64>("clockAhead");
        QTest::addColumn<bool>("ran");
        QTest::newRow("reached the page in time, answered too late") << qint64(0) << true;
        QTest::newRow("reached the page past its deadline") << qint64(quick.probe + quick.stall) << false;
    }
    void lateScriptsDoNotRun()
    {
        QFETCH(qint64, clockAhead);
        QFETCH(bool, ran);
        StandInPage page;
        HtmlPageScripts scripts(page);
        scripts.setTimes(quick);
        page.clockAhead = clockAhead;
        page.answering = clockAhead > 0;
        QCOMPARE(scripts.run(QStringLiteral("work()")), std::nullopt);
        if (!page.answering) {
            // The page runs the script, and then is too busy to answer in time.
            const StandInPage::Script script = page.held.takeFirst();
            QVERIFY(script.text.contains(QStringLiteral("vellumorEdit.began(1)")));
        }
        QCOMPARE(scripts.lost(), ran ? QList<int>{1} : QList<int>{});
        scripts.forgetLost();
        QVERIFY(scripts.lost().isEmpty());
    }

    // A call posted without a wait ends from the event loop, once.
    void postedCallEndsOnce()
    {
        StandInPage page;
        HtmlPageScripts scripts(page);
        int ended = 0;
        const std::shared_ptr<HtmlPageScripts::Call> call = scripts.post(QStringLiteral("pull()"), [&ended] { ++ended; });
        QCOMPARE(ended, 0);
        scripts.await(*call);
        QTRY_COMPARE(ended, 1);
        QVERIFY(call->done);
        QCOMPARE(call->text, QStringLiteral("value"));
    }
};

QTEST_MAIN(tst_htmlpagescripts)
#include "tst_htmlpagescripts.moc"
