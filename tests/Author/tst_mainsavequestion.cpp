#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"
#include "support/MainWindowFixture.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

QString question(const TreeNode *topic)
{
    return QStringLiteral("Topic \"") + topic->text() + QStringLiteral("\" has been changed. Save?");
}

// The sample open with its first topic taken as the shown one (the topic's
// page itself is not needed by the questions).
TreeNode *showFirstTopic(MainWindowFixture &fixture)
{
    author::frmMain &window = fixture.start({fixture.projectFile()});
    TreeNode *topic = fixture.firstTopic();
    window.CurrentTopic.setTreeNode(topic);
    fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
    return topic;
}

void changePage(author::frmMain &window)
{
    window.dEdit->setBrowseMode(false);
    HtmlDocument &page = window.dEdit->document();
    page.body()->appendChild(page.createTextNode(QStringLiteral("typed")));
    WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
}

} // namespace

// The save question before a command replaces the shown topic, and the
// question when the program ends.
class tst_mainsavequestion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
    }

    void nothingToAskAbout()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.TopicChanged = true;
        bool cancel = true;
        window.ConfirmSaveTopic(cancel);
        QVERIFY(!cancel);
        window.CurrentTopic.setTreeNode(fixture.firstTopic());
        window.TopicChanged = false;
        window.ConfirmSaveTopic(cancel);
        QVERIFY(!cancel);
        QCOMPARE(fixture.script().messages(), QStringList());
    }

    // Yes saves first; a save that did not happen counts as Cancel and keeps the changes.
    void answers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cancel");
        for (const char *change : {"index", "lock", "page"}) {
            QTest::addRow("%s changed, Yes, not saved", change) << change << int(Dialogs::Yes) << true;
            QTest::addRow("%s changed, No", change) << change << int(Dialogs::No) << false;
            QTest::addRow("%s changed, Cancel", change) << change << int(Dialogs::Cancel) << true;
        }
    }
    void answers()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, cancel);
        MainWindowFixture fixture;
        TreeNode *topic = showFirstTopic(fixture);
        author::frmMain &window = fixture.window();
        if (change == QStringLiteral("index"))
            window.TopicChanged = true;
        else if (change == QStringLiteral("lock"))
            window.StateChanged = true;
        else
            changePage(window);
        fixture.script().answer(answer);
        bool cancelled = !cancel;
        window.ConfirmSaveTopic(cancelled);
        QCOMPARE(fixture.script().messages(), QStringList{question(topic)});
        QCOMPARE(fixture.script().shown().first().style, int(Dialogs::YesNoCancel | Dialogs::Exclamation));
        QCOMPARE(cancelled, cancel);
        // Nothing was saved: the changes are still there.
        QCOMPARE(window.TopicChanged, change == QStringLiteral("index"));
        QCOMPARE(window.StateChanged, change == QStringLiteral("lock"));
        QCOMPARE(window.dEdit->isChanged(), change == QStringLiteral("page"));
        // A cancel shows the topic selected again.
        QCOMPARE(fixture.tree()->currentItem() == topic, cancel);
    }

    // New asks first; Cancel keeps the project open.
    void newAsksFirst()
    {
        MainWindowFixture fixture;
        showFirstTopic(fixture);
        author::frmMain &window = fixture.window();
        window.TopicChanged = true;
        fixture.script().answer(Dialogs::Cancel);
        fixture.item(QStringLiteral("mnuNew"))->trigger();
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(fixture.treeNodes() > 1);
        fixture.script().answer(Dialogs::No);
        fixture.item(QStringLiteral("mnuNew"))->trigger();
        QVERIFY(!window.ProjectIsOpen());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
    }

    // Ending the program asks about an edited page only; Cancel, or a save
    // that did not happen, keeps the window, the project and its marker.
    void closing_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        for (const bool exit : {false, true}) {
            const char *how = exit ? "Exit" : "close";
            QTest::addRow("%s, Cancel", how) << exit << int(Dialogs::Cancel) << false;
            QTest::addRow("%s, Yes, not saved", how) << exit << int(Dialogs::Yes) << false;
            QTest::addRow("%s, No", how) << exit << int(Dialogs::No) << true;
        }
    }
    void closing()
    {
        QFETCH(bool, exit);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        MainWindowFixture fixture;
        const QString asked = question(showFirstTopic(fixture));
        author::frmMain &window = fixture.window();
        window.show();
        changePage(window);
        fixture.script().answer(answer);
        if (exit)
            fixture.item(QStringLiteral("mnuExit"))->trigger();
        else
            QCOMPARE(window.close(), closed);
        QCOMPARE(fixture.script().messages(), QStringList{asked});
        QCOMPARE(window.ProjectIsOpen(), !closed);
        // Closed, the project leaves no topic pointing into the emptied tree.
        QCOMPARE(window.CurrentTopic.TreeNode() == nullptr, closed);
        QCOMPARE(FileAttributes::isReadOnly(fixture.projectFile()), !closed);
        QCOMPARE(window.dEdit->isChanged(), !closed);
    }

    // An index or lock change alone is not asked about when the program ends.
    void closingAfterIndexChangeOnly()
    {
        MainWindowFixture fixture;
        showFirstTopic(fixture);
        author::frmMain &window = fixture.window();
        window.show();
        window.TopicChanged = true;
        window.StateChanged = true;
        QVERIFY(window.close());
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(!FileAttributes::isReadOnly(fixture.projectFile()));
    }
};

QTEST_MAIN(tst_mainsavequestion)
#include "tst_mainsavequestion.moc"
