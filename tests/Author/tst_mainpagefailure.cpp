#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/ui/TreeView.h"
#include "support/EditorPage.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <utility>

namespace {

const QString NoAnswer = QStringLiteral("The editing page did not answer.");
const QString Chapter2 = QStringLiteral("chapter2.xml");
const QString TookBack = QStringLiteral(
    "The editing page answered again. A change reported as failed had been made after all; it was undone.");

// How many scripts the page answers before it stops: from the first call of
// the step on to past its last one, so that every call of the step is the
// first one the page leaves unanswered in one row or another.
void answeredScripts()
{
    QTest::addColumn<int>("answered");
    for (const int answered : {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 17, 22, 30, 40})
        QTest::addRow("after %d", answered) << answered;
}

// The page answers again, and the control has taken note of it.
void answerAgain(author::frmMain &window)
{
    window.dEdit->answerScripts(-1);
    WAIT_VERIFY([&window] {
        try {
            window.dEdit->isChanged();
            return true;
        } catch (const HtmlPageError &) {
            return false;
        }
    }(), TestSupport::WaitLimit);
}

// The page's failure, as a command or the book tree tells it.
bool tellsNoAnswer(const QString &message)
{
    return message.endsWith(QLatin1Char('\n') + NoAnswer);
}

// Messages other than the page's own failure, and the save question that a
// page which does not tell whether it changed gets.
QStringList otherMessages(const ScriptedDialogs &script)
{
    QStringList others = script.messages();
    others.removeIf([](const QString &text) { return tellsNoAnswer(text); });
    others.removeAll(QStringLiteral("Topic \"Creating an Account\" has been changed. Save?"));
    return others;
}

QString pageTitle(author::frmMain &window)
{
    HtmlNode *heading = window.dEdit->document().body()->firstChild();
    return heading ? heading->innerText() : QString();
}

QByteArray projectBytes(const MainWindowFixture &fixture, const QString &file)
{
    return TestSupport::readAll(fixture.projectFolder() + file);
}

// A click on the element toolbar's button, as the user gives it.
void click(MainWindowFixture &fixture, const QString &key)
{
    QToolBar *toolBar = fixture.toolBar(QStringLiteral("tlbElements"));
    QTest::mouseClick(toolBar->widgetForAction(fixture.button(QStringLiteral("tlbElements"), key)), Qt::LeftButton);
}

// The page's renderer stopped, as a process the system stopped; it goes on
// when the object goes.
class StoppedRenderer
{
public:
    explicit StoppedRenderer(author::frmMain &window, bool stop = true)
        : m_pid(stop ? window.dEdit->view()->page()->renderProcessPid() : 0)
    {
        if (m_pid > 0)
            ::kill(pid_t(m_pid), SIGSTOP);
    }
    ~StoppedRenderer() { resume(); }
    StoppedRenderer(const StoppedRenderer &) = delete;
    StoppedRenderer &operator=(const StoppedRenderer &) = delete;

    bool stopped() const { return m_pid > 0; }
    void resume()
    {
        if (m_pid > 0)
            ::kill(pid_t(std::exchange(m_pid, 0)), SIGCONT);
    }

private:
    qint64 m_pid;
};

// Shows the topic by a press on its node; the editor is editable.
void show(MainWindowFixture &fixture, const QString &key)
{
    fixture.press(fixture.node(key));
    QCOMPARE(fixture.window().CurrentTopic.ID(), key);
    QVERIFY(fixture.available(QStringLiteral("mnuCut")));
}

} // namespace

// A page that fails or stops answering, at any call of a topic switch, a
// save, a shortcut or a toolbar command: the program lives and says so, the
// window stays usable, and nothing is written from the page.
class tst_mainpagefailure : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void topicSwitch_data() { answeredScripts(); }
    void topicSwitch()
    {
        QFETCH(int, answered);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        const QByteArray chapter = projectBytes(fixture, Chapter2);
        fixture.script().clear();

        fixture.script().answer(Dialogs::No);
        window.dEdit->answerScripts(answered);
        fixture.press(fixture.node(QStringLiteral("topic5")));
        answerAgain(window);

        QCOMPARE(otherMessages(fixture.script()), QStringList());
        // The editor shows what the window takes as shown: the new topic
        // whole, or no topic and nothing to save.
        if (window.CurrentTopic.TreeNode()) {
            QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic5"));
            QCOMPARE(pageTitle(window), QStringLiteral("Recording Transactions"));
            QVERIFY(fixture.available(QStringLiteral("mnuCut")));
        } else {
            QVERIFY(!fixture.available(QStringLiteral("mnuSave")));
            QVERIFY(window.dEdit->browseMode());
            QVERIFY(tellsNoAnswer(fixture.script().messages().value(0)));
        }
        // The window goes on: another topic shows, and is edited and saved.
        show(fixture, QStringLiteral("topic6"));
        QCOMPARE(pageTitle(window), QStringLiteral("Managing Categories"));
        QCOMPARE(projectBytes(fixture, Chapter2), chapter);
        EditorPage::caretAt(window, QStringLiteral("h1"), -1);
        EditorPage::press(window, QStringLiteral("'s'"));
        QVERIFY(window.mnuSave_Click());
        QVERIFY(projectBytes(fixture, Chapter2) != chapter);
        QCOMPARE(pageTitle(window), QStringLiteral("Managing Categoriess"));
    }

    void save_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<int>("answered");
        for (const bool shortcut : {false, true}) {
            for (const int answered : {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 17, 22, 30})
                QTest::addRow("%s after %d", shortcut ? "Ctrl+S" : "menu", answered) << shortcut << answered;
        }
    }
    void save()
    {
        QFETCH(bool, shortcut);
        QFETCH(int, answered);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        const QByteArray chapter = projectBytes(fixture, Chapter2);
        window.dEdit->document().body()->firstChild()->firstChild()->setNodeValue(QStringLiteral("Opening an Account"));
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        // The item is on once the page's pass has shown the change, as a user sees it.
        WAIT_VERIFY(fixture.item(QStringLiteral("mnuSave"))->isEnabled(), TestSupport::WaitLimit);
        fixture.script().clear();

        window.dEdit->answerScripts(answered);
        if (shortcut)
            QTest::keyClick(fixture.tree(), Qt::Key_S, Qt::ControlModifier);
        else
            fixture.item(QStringLiteral("mnuSave"))->trigger();
        answerAgain(window);

        QCOMPARE(otherMessages(fixture.script()).join(QLatin1Char('|')), QString());
        // Written whole from what the page answered, or not at all, and said so.
        const bool written = projectBytes(fixture, Chapter2) != chapter;
        if (written) {
            QVERIFY(fixture.projectText(Chapter2).contains(QStringLiteral(">Opening an Account</title>")));
            // The page may fail after the save, never the save itself.
            for (const QString &message : fixture.script().messages())
                QVERIFY2(!message.startsWith(QStringLiteral("Error!")), qPrintable(message));
        } else {
            QCOMPARE(fixture.script().messages().value(0), QStringLiteral("Error! The topic was not saved.\r\n\r\n") + NoAnswer);
        }
        // The edit is still there to be saved.
        QCOMPARE(pageTitle(window), QStringLiteral("Opening an Account"));
        QVERIFY(window.mnuSave_Click());
        QVERIFY(fixture.projectText(Chapter2).contains(QStringLiteral(">Opening an Account</title>")));
        QCOMPARE(fixture.node(QStringLiteral("topic4"))->text(), QStringLiteral("Opening an Account"));
    }

    // Save goes off after a save without asking the page again, while the
    // mark of the page saved is on its way: a change the page makes as it
    // is marked turns it on again once told, and a mark that never reached
    // the page leaves it on.
    void saveGoesOffWithoutAskingThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("no change since") << QStringLiteral("unchanged");
        QTest::newRow("a change as it is marked") << QStringLiteral("typing");
        QTest::newRow("mark not run") << QStringLiteral("not run");
    }
    void saveGoesOffWithoutAskingThePage()
    {
        QFETCH(QString, page);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        const auto edit = [&](const QString &title) {
            window.dEdit->document().body()->firstChild()->firstChild()->setNodeValue(title);
            WAIT_VERIFY(fixture.item(QStringLiteral("mnuSave"))->isEnabled(), TestSupport::WaitLimit);
            // The pulls on their way are taken: the save's own scripts are all it sends.
            EditorPage::evaluate(window, QStringLiteral("0"));
            EditorPage::body(window);
        };
        edit(QStringLiteral("Opening an Account"));
        const int before = window.dEdit->scriptsSent();
        QVERIFY(window.mnuSave_Click());
        const int perSave = window.dEdit->scriptsSent() - before;
        QVERIFY(!fixture.item(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(!window.dEdit->isChanged());

        edit(QStringLiteral("Opening an Account Again"));
        if (page == QLatin1String("typing"))
            EditorPage::evaluate(window, QStringLiteral(
                "(function () { const mark = vellumorEdit.markSaved; vellumorEdit.markSaved = function (...values) {"
                " vellumorEdit.markSaved = mark; const answer = mark.apply(this, values);"
                " document.querySelector('h1').append('s'); return answer; }; })()"));
        EditorPage::body(window);
        fixture.script().clear();
        // The mark, the save's last script, is held or not run.
        window.dEdit->answerScripts(perSave - 1, page == QLatin1String("not run") ? HtmlPageScripts::Unanswered::NotRun
                                                                                 : HtmlPageScripts::Unanswered::AnsweredLater);
        const int sent = window.dEdit->scriptsSent();
        QVERIFY(window.mnuSave_Click());

        QVERIFY(fixture.projectText(Chapter2).contains(QStringLiteral(">Opening an Account Again</title>")));
        const bool marked = page != QLatin1String("not run");
        QCOMPARE(window.dEdit->scriptsSent() - sent, marked ? perSave : perSave - 1);
        QCOMPARE(fixture.item(QStringLiteral("mnuSave"))->isEnabled(), !marked);
        QCOMPARE(fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Save"))->isEnabled(), !marked);
        if (marked)
            QCOMPARE(fixture.script().messages(), QStringList());
        else
            QVERIFY(tellsNoAnswer(fixture.script().messages().value(0)));
        answerAgain(window);
        const bool changed = page != QLatin1String("unchanged");
        WAIT_COMPARE(fixture.item(QStringLiteral("mnuSave"))->isEnabled(), changed, TestSupport::WaitLimit);
        QCOMPARE(window.dEdit->isChanged(), changed);
        QCOMPARE(pageTitle(window), page == QLatin1String("typing") ? QStringLiteral("Opening an Account Agains")
                                                                    : QStringLiteral("Opening an Account Again"));
        QCOMPARE(otherMessages(fixture.script()), QStringList());
    }

    // A page that does not answer may hold changes: leaving the topic asks first.
    void silentPageCountsAsChanged()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        window.dEdit->answerScripts(0);
        QVERIFY_THROWS_EXCEPTION(HtmlPageError, window.dEdit->setBrowseMode(false));
        fixture.script().clear();

        fixture.script().answer(Dialogs::Cancel);
        fixture.press(fixture.node(QStringLiteral("topic5")));
        QVERIFY(fixture.script().messages().contains(QStringLiteral("Topic \"Creating an Account\" has been changed. Save?")));
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic4"));
        answerAgain(window);
    }

    // A command reported as failed has not taken effect once the page
    // answers again: the renderer stood still before it ran, or the page ran
    // it and answered too late, and then what it did is taken back, which
    // the user hears of.
    void failedCommandDoesNotTakeEffect_data()
    {
        QTest::addColumn<bool>("ran");
        QTest::newRow("renderer stopped") << false;
        QTest::newRow("run, answered too late") << true;
    }
    void failedCommandDoesNotTakeEffect()
    {
        QFETCH(bool, ran);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        EditorPage::showPage(window, QStringLiteral("<h1>Creating an Account</h1><p>One |account</p>"));
        // The page's notices are in; a read takes up any pull of the control
        // on its way, so that the command's own call is the first the
        // stopped renderer gets.
        EditorPage::evaluate(window, QStringLiteral("0"));
        EditorPage::body(window);
        fixture.script().clear();

        StoppedRenderer renderer(window, !ran);
        QCOMPARE(renderer.stopped(), !ran);
        if (ran)
            window.dEdit->answerScripts(0, HtmlPageScripts::Unanswered::Run);
        QVERIFY_THROWS_EXCEPTION(HtmlPageError, window.dEdit->execCommand(HtmlEditCommand::BulletedList, HtmlEditCommand::ListOption));
        if (ran) {
            QCOMPARE(EditorPage::evaluate(window, QStringLiteral("document.body.innerHTML")),
                     QStringLiteral("<h1>Creating an Account</h1><ul><li>One account</li></ul>"));
        }
        renderer.resume();
        answerAgain(window);

        const QStringList told = ran ? QStringList{TookBack} : QStringList{};
        WAIT_COMPARE(otherMessages(fixture.script()), told, TestSupport::WaitLimit);
        QCOMPARE(EditorPage::body(window), QStringLiteral("<h1>Creating an Account</h1><p>One account</p>"));
    }

    void toolbarCommand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answered");
        for (const QString &button : {QStringLiteral("Anchor"), QStringLiteral("Bulleted List"), QStringLiteral("Sign")}) {
            for (const int answered : {0, 1, 2, 3, 5, 8})
                QTest::addRow("%s after %d", qPrintable(button), answered) << button << answered;
        }
    }
    void toolbarCommand()
    {
        QFETCH(QString, button);
        QFETCH(int, answered);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        show(fixture, QStringLiteral("topic4"));
        const QByteArray chapter = projectBytes(fixture, Chapter2);
        EditorPage::showPage(window, QStringLiteral("<h1>Creating an Account</h1><p>One |account</p>"));
        fixture.script().clear();

        window.dEdit->answerScripts(answered);
        click(fixture, button);
        answerAgain(window);

        QCOMPARE(otherMessages(fixture.script()), QStringList());
        QVERIFY(fixture.script().messages().size() <= 1);
        QCOMPARE(projectBytes(fixture, Chapter2), chapter);
        // The page is whole and the window goes on.
        QString xml;
        QVERIFY(window.EditorToXml(xml));
        QVERIFY(xml.contains(QStringLiteral("account")));
        // A list the command made takes no anchor: the next command goes to a paragraph.
        EditorPage::showPage(window, QStringLiteral("<h1>Creating an Account</h1><p>One |account</p>"));
        WAIT_VERIFY(fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Anchor"))->isEnabled(), TestSupport::WaitLimit);
        click(fixture, QStringLiteral("Anchor"));
        QVERIFY(EditorPage::body(window).contains(QStringLiteral("class=\"anchor\"")));
    }
};

QTEST_MAIN(tst_mainpagefailure)
#include "tst_mainpagefailure.moc"
