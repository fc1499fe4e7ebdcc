#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlMirror.h"
#include "platform/htmledit/HtmlMirrorSync.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/htmledit/HtmlPageScripts.h"
#include "platform/htmledit/HtmlScriptPage.h"
#include "platform/htmledit/HtmlSyncHost.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A page that runs no script: it keeps its tree as a document of its own and
// answers the pull, push and save-mark calls as the editing page would. It
// runs a call as it gets it; the answer comes from the event loop, or once
// the page answers again. Its text changes as a user's typing would, each
// change offered against the state before it.
class StandInPage : public HtmlScriptPage
{
public:
    StandInPage() { m_tree.clearJournal(); }

    void runScript(const QString &script, const std::function<void(const QVariant &)> &answered) override
    {
        static const QRegularExpression call(QStringLiteral(R"(\nvellumorEdit\.(\w+)\((.*)\)\n\}$)"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = call.match(script);
        // A probe: anything answers it.
        if (!match.hasMatch()) {
            m_held.append([answered] { answered(QStringLiteral("0")); });
            answerHeld();
            return;
        }
        const QString function = match.captured(1);
        const QJsonArray arguments = QJsonDocument::fromJson((u'[' + match.captured(2) + u']').toUtf8()).array();
        calls.append(function);
        const QString reply = QString::fromUtf8(QJsonDocument(answer(function, arguments)).toJson(QJsonDocument::Compact));
        m_held.append([answered, reply] { answered(reply); });
        answerHeld();
    }

    // Answers every call held, in order, from the event loop.
    void answerAgain()
    {
        answering = true;
        answerHeld();
    }

    // The user types: the paragraph's text becomes the text. The offer is
    // what the page's notice carries.
    QString type(const QString &text)
    {
        const qint64 base = version;
        textNode()->setNodeValue(text);
        m_tree.clearJournal();
        ++version;
        QJsonObject offer = state();
        offer.insert(QStringLiteral("base"), base);
        return QString::fromUtf8(QJsonDocument(offer).toJson(QJsonDocument::Compact));
    }

    QString text() const { return textNode()->nodeValue(); }

    qint64 version = 1;
    qint64 selectionVersion = 1;
    bool answering = true;
    // The page functions called, in order.
    QStringList calls;
    // Whether each pull asked for the whole page.
    QList<bool> wholePulls;
    // The save mark's reply is the page's refusal.
    bool refuseMark = false;

private:
    HtmlNode *textNode() const { return m_tree.body()->firstChild()->firstChild(); }

    QJsonObject state() const
    {
        QJsonObject reply = m_tree.snapshot();
        reply.insert(QStringLiteral("version"), version);
        reply.insert(QStringLiteral("selVersion"), selectionVersion);
        reply.insert(QStringLiteral("commands"),
                     QJsonObject{{QStringLiteral("blockFormat"), QStringLiteral("Normal")},
                                 {QStringLiteral("changed"), version != m_savedVersion}});
        return reply;
    }

    QJsonObject answer(const QString &function, const QJsonArray &arguments)
    {
        if (function == QLatin1String("push"))
            return push(arguments.at(0).toObject());
        if (function == QLatin1String("markSaved")) {
            if (refuseMark)
                return {{QStringLiteral("error"), QStringLiteral("refused")}};
            m_savedVersion = arguments.at(0).toInteger();
            wholePulls.append(arguments.at(2).toBool());
            return state();
        }
        wholePulls.append(arguments.at(1).toBool());
        return state();
    }

    // Takes text changes made against the page's version.
    QJsonObject push(const QJsonObject &journal)
    {
        if (journal.value(QStringLiteral("version")).toInteger() != version)
            return {{QStringLiteral("applied"), false}};
        for (const QJsonValue &entry : journal.value(QStringLiteral("ops")).toArray())
            m_tree.nodeById(entry[QStringLiteral("node")].toInt())->setNodeValue(entry[QStringLiteral("text")].toString());
        m_tree.clearJournal();
        ++version;
        QJsonObject reply = state();
        reply.remove(QStringLiteral("root"));
        reply.insert(QStringLiteral("applied"), true);
        return reply;
    }

    void answerHeld()
    {
        if (!answering)
            return;
        QTimer::singleShot(0, &m_context, [this] {
            while (answering && !m_held.isEmpty())
                m_held.takeFirst()();
        });
    }

    HtmlDocument m_tree{QStringLiteral("<html><head></head><body><p>one</p></body></html>")};
    qint64 m_savedVersion = 0;
    QList<std::function<void()>> m_held;
    QObject m_context;
};

// The control's part: a call waits for the pulls on their way, then runs
// its script and waits for the answer; the document's reads go to the sync.
class StandInControl : public HtmlSyncHost, public HtmlMirror
{
public:
    StandInControl()
        : scripts(page)
        , sync(document, scripts, *this)
    {
        document.setMirror(this);
    }
    ~StandInControl() override { document.setMirror(nullptr); }

    QJsonObject invoke(const QString &function, const QJsonArray &arguments) override
    {
        sync.awaitPulls();
        const std::optional<QString> answer = scripts.run(HtmlPageScripts::functionScript(function, arguments));
        if (!answer)
            throw HtmlPageError::noAnswer();
        return HtmlPageScripts::refusedOrNot(HtmlPageScripts::replyOf(*answer));
    }
    bool passRunning() const override { return running; }
    void passPullTaken() override { ++pullsTaken; }
    void markTaken() override { ++marksTaken; }

    void refresh(HtmlDocument &) override { sync.refresh(); }
    void journalStarted(HtmlDocument &) override {}

    // The mirror's paragraph text, read as code reads it.
    QString text() { return document.body()->firstChild()->firstChild()->nodeValue(); }
    void setText(const QString &text) { document.body()->firstChild()->firstChild()->setNodeValue(text); }

    // Posts the pass's pull; its answer is taken as the control's pass takes it.
    void postPassPull()
    {
        sync.postPassPull([this] {
            ++passAnswers;
            try {
                passTook = sync.takePassPull();
            } catch (const HtmlPageError &) {
                passFailed = true;
            }
        });
    }

    StandInPage page;
    HtmlPageScripts scripts;
    HtmlDocument document;
    HtmlMirrorSync sync;
    bool running = false;
    int pullsTaken = 0;
    int marksTaken = 0;
    int passAnswers = 0;
    bool passTook = false;
    bool passFailed = false;
};

// Runs what the event loop has been handed.
void settle()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
}

} // namespace

// The editing control's mirror sync against a stand-in page: pulls taken
// once and in order, the save's mark, the page's offers, refused pushes and
// pulls the page left unanswered.
class tst_htmlmirrorsync : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandInControl> m_control;

    StandInControl &control() { return *m_control; }

    // The mirror as the page is now.
    void bringLevel()
    {
        control().document.markStale();
        QCOMPARE(control().text(), control().page.text());
        control().page.calls.clear();
        control().page.wholePulls.clear();
    }

private slots:
    void init() { m_control = std::make_unique<StandInControl>(); }

    // The first read asks for the whole page; later ones only for changes.
    void firstPullIsWhole()
    {
        control().document.markStale();
        QCOMPARE(control().text(), QStringLiteral("one"));
        control().page.type(QStringLiteral("two"));
        control().document.markStale();
        QCOMPARE(control().text(), QStringLiteral("two"));
        QCOMPARE(control().page.wholePulls, (QList<bool>{true, false}));
        QCOMPARE(control().document.version(), control().page.version);
    }

    // A read while the pass's pull is on its way takes that pull instead of
    // asking again; the pass then finds it taken.
    void readJoinsPassPull()
    {
        bringLevel();
        control().page.type(QStringLiteral("two"));
        control().postPassPull();
        QCOMPARE(control().text(), QStringLiteral("two"));
        QCOMPARE(control().page.calls, QStringList{QStringLiteral("pull")});
        QCOMPARE(control().pullsTaken, 1);
        settle();
        QCOMPARE(control().passAnswers, 1);
        QVERIFY(!control().passTook);
        QCOMPARE(control().pullsTaken, 1);
    }

    // Changes made and pushed after a read took the pass's pull are not
    // undone when the pull's answer reaches the pass.
    void pullAnsweredAfterPushIsNotLaidOver()
    {
        bringLevel();
        control().postPassPull();
        control().setText(QStringLiteral("mine"));
        control().sync.pushPending();
        settle();
        QCOMPARE(control().passAnswers, 1);
        QCOMPARE(control().page.text(), QStringLiteral("mine"));
        QCOMPARE(control().text(), QStringLiteral("mine"));
        QCOMPARE(control().document.version(), control().page.version);
        QVERIFY(!control().document.isStale());
        QCOMPARE(control().page.calls, (QStringList{QStringLiteral("pull"), QStringLiteral("push")}));
    }

    // A read that joins a pull older than what the page told of since pulls
    // again.
    void readAfterNewerNoticePullsAgain()
    {
        bringLevel();
        control().postPassPull();
        control().page.type(QStringLiteral("two"));
        QVERIFY(control().sync.told(control().page.version, control().page.selectionVersion, {}));
        QCOMPARE(control().text(), QStringLiteral("two"));
        QCOMPARE(control().page.calls, (QStringList{QStringLiteral("pull"), QStringLiteral("pull")}));
        QCOMPARE(control().pullsTaken, 1);
    }

    // A save's mark waits for the pass's pull on its way, and a read while
    // the mark is on its way takes the mark's pull without asking again.
    void markJoinsPendingPull()
    {
        bringLevel();
        control().page.type(QStringLiteral("two"));
        control().postPassPull();
        control().sync.markSaved(control().page.version);
        QCOMPARE(control().pullsTaken, 1);
        QVERIFY(control().sync.markPending());
        QCOMPARE(control().text(), QStringLiteral("two"));
        QVERIFY(!control().sync.markPending());
        QCOMPARE(control().marksTaken, 1);
        QVERIFY(!control().sync.commands().changed);
        QCOMPARE(control().page.calls, (QStringList{QStringLiteral("pull"), QStringLiteral("markSaved")}));
        settle();
        QVERIFY(!control().passTook);
        QCOMPARE(control().marksTaken, 1);
    }

    // Nothing reads the page meanwhile: the mark's answer is taken from the
    // event loop, and the mirror is the page again.
    void markTakenFromEventLoop()
    {
        bringLevel();
        control().sync.markSaved(control().page.version);
        QVERIFY(control().document.isStale());
        settle();
        QCOMPARE(control().marksTaken, 1);
        QVERIFY(!control().sync.markPending());
        QVERIFY(!control().document.isStale());
        QVERIFY(!control().sync.commands().changed);
        QCOMPARE(control().page.calls, QStringList{QStringLiteral("markSaved")});
    }

    // The page changes, and tells of it, after it answered the mark: the
    // mark's pull is not the page, which counts as changed.
    void changeToldDuringMarkStaysChanged()
    {
        bringLevel();
        control().sync.markSaved(control().page.version);
        const QString offer = control().page.type(QStringLiteral("two"));
        QVERIFY(control().sync.told(control().page.version, control().page.selectionVersion, offer));
        QCOMPARE(control().text(), QStringLiteral("two"));
        QVERIFY(control().sync.commands().changed);
    }

    // A refused mark, taken from the event loop, is only logged: the next
    // read asks for the whole page.
    void refusedMarkAsksForWholePage()
    {
        bringLevel();
        control().page.refuseMark = true;
        control().sync.markSaved(control().page.version);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("pull after a save failed")));
        settle();
        QCOMPARE(control().marksTaken, 1);
        QVERIFY(!control().sync.markPending());
        QCOMPARE(control().text(), QStringLiteral("one"));
        QCOMPARE(control().page.wholePulls, QList<bool>{true});
    }

    // The pass's pull goes unanswered: whoever takes it, the page counts as
    // silent and the taker hears of it.
    void lostPassPullSilencesPage_data()
    {
        QTest::addColumn<bool>("joined");
        QTest::newRow("taken by the pass") << false;
        QTest::newRow("joined by a read") << true;
    }
    void lostPassPullSilencesPage()
    {
        QFETCH(bool, joined);
        bringLevel();
        control().scripts.answerScripts(0);
        control().postPassPull();
        if (joined)
            QVERIFY_THROWS_EXCEPTION(HtmlPageError, control().text());
        settle();
        QCOMPARE(control().passFailed, !joined);
        QCOMPARE(control().pullsTaken, 1);
        QVERIFY(control().scripts.silent());
        QVERIFY_THROWS_EXCEPTION(HtmlPageError, control().sync.awaitPulls());
    }

    // A lost mark silences the page without failing the save that made it;
    // what waited for the mark waits for the page to answer again.
    void lostMarkSilencesPage()
    {
        bringLevel();
        control().scripts.answerScripts(0);
        control().sync.markSaved(control().page.version);
        settle();
        QCOMPARE(control().marksTaken, 0);
        QVERIFY(!control().sync.markPending());
        QVERIFY(control().scripts.silent());
        QVERIFY_THROWS_EXCEPTION(HtmlPageError, control().sync.awaitPulls());
    }

    // The notices' offers bring the mirror to the page without asking it,
    // when each was made against the state the mirror has.
    void offersBringThePage_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<bool>>("offered");
        QTest::addColumn<bool>("brought");
        QTest::newRow("one offer") << QStringList{QStringLiteral("two")} << QList<bool>{true} << true;
        QTest::newRow("offers in order") << QStringList{QStringLiteral("two"), QStringLiteral("three")}
                                         << QList<bool>{true, true} << true;
        QTest::newRow("notice without offer") << QStringList{QStringLiteral("two")} << QList<bool>{false} << false;
        QTest::newRow("offer after a gap") << QStringList{QStringLiteral("two"), QStringLiteral("three")}
                                           << QList<bool>{false, true} << false;
    }
    void offersBringThePage()
    {
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, offered);
        QFETCH(bool, brought);
        bringLevel();
        for (qsizetype index = 0; index < typed.size(); ++index) {
            const QString offer = control().page.type(typed.at(index));
            control().sync.told(control().page.version, control().page.selectionVersion,
                                offered.at(index) ? offer : QString());
        }
        QCOMPARE(control().sync.takeOffersForPass(), brought);
        QVERIFY(control().page.calls.isEmpty());
        QCOMPARE(control().document.isStale(), !brought);
        QCOMPARE(control().text(), typed.last());
    }

    // An offer of a state the mirror already has is dropped.
    void pastOfferIsDropped()
    {
        const QString offer = control().page.type(QStringLiteral("two"));
        bringLevel();
        QVERIFY(control().sync.told(control().page.version, control().page.selectionVersion, offer));
        QVERIFY(control().sync.takeOffersForPass());
        QCOMPARE(control().text(), QStringLiteral("two"));
        QVERIFY(control().page.calls.isEmpty());
    }

    // A notice older than what a reply brought the mirror to is no news.
    void olderNoticeIsIgnored()
    {
        control().page.type(QStringLiteral("two"));
        bringLevel();
        QVERIFY(!control().sync.told(control().page.version - 1, control().page.selectionVersion, {}));
        QVERIFY(!control().document.isStale());
    }

    // A push made against a state the page left is refused: the mirror is
    // stale, and a push outside a pass says the changes were lost.
    void refusedPushLeavesMirrorStale()
    {
        bringLevel();
        control().page.type(QStringLiteral("two"));
        control().setText(QStringLiteral("mine"));
        QVERIFY(!control().sync.pushJournal());
        QVERIFY(control().document.isStale());
        QCOMPARE(control().text(), QStringLiteral("two"));
        control().page.type(QStringLiteral("three"));
        control().setText(QStringLiteral("mine"));
        QVERIFY_THROWS_EXCEPTION(HtmlDomError, control().sync.pushPending());
        QCOMPARE(control().text(), QStringLiteral("three"));
    }

    // The pass's own push, told back, raises no pass of its own; the same
    // push outside a pass is news.
    void ownPushIsNoNews_data()
    {
        QTest::addColumn<bool>("inPass");
        QTest::newRow("in a pass") << true;
        QTest::newRow("outside a pass") << false;
    }
    void ownPushIsNoNews()
    {
        QFETCH(bool, inPass);
        bringLevel();
        control().sync.told(control().page.version, control().page.selectionVersion, {});
        control().sync.markSeen();
        QVERIFY(!control().sync.toldUnseen());
        control().running = inPass;
        control().setText(QStringLiteral("mine"));
        QVERIFY(control().sync.pushJournal());
        control().sync.told(control().page.version, control().page.selectionVersion, {});
        QCOMPARE(control().sync.toldUnseen(), !inPass);
    }
};

QTEST_MAIN(tst_htmlmirrorsync)
#include "tst_htmlmirrorsync.moc"
