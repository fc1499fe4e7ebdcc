/*
 * Drives the book tree's right-press menus and the topic commands behind them on the sample
 * project. After each command it checks the tree, the chapter files, the project's topic counter
 * and what the editor shows. Scripted dialogs pick a menu item, type or cancel a title and answer
 * questions before the press, so a single press runs a whole command. Most tests take their window
 * from m_shared.fresh(), and after changes treeDump is compared with treeDumpFromDisk, so the tree
 * must match what the chapter files build. Read, rename and failing-rename helpers pin how often a
 * command touches its chapter file and what a failed rewrite leaves behind.
 */
#include "common/CountedReads.h"
#include "common/CountedRenames.h"
#include "common/FailingRename.h"
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TreeView.h"
#include "support/SharedMainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The chapter file that holds the topics of Working with Accounts and its subchapter Budgets; most
// commands here rewrite it.
const QString Chapter2 = QStringLiteral("chapter2.xml");

int topicCounter(const MainWindowFixture &fixture)
{
    // Reads the project file as UTF-16 and takes the first <topicid> number; with no match the
    // capture is empty and toInt gives 0.
    static const QRegularExpression counter(QStringLiteral("<topicid>(\\d+)</topicid>"));
    return counter.match(TestSupport::readUtf16(fixture.projectFile())).captured(1).toInt();
}

QList<ScriptedDialogs::Shown> shownPopups(const ScriptedDialogs &script)
{
    // Only pop-up entries are kept and every other kind the script showed is dropped, so menu
    // counts are not thrown off by questions.
    QList<ScriptedDialogs::Shown> shown;
    for (const ScriptedDialogs::Shown &entry : script.shown())
        if (entry.kind == ScriptedDialogs::Kind::Popup)
            shown << entry;
    return shown;
}

// Rewrites a chapter file of the project as the programs write it.
void writeChapter(const MainWindowFixture &fixture, const QString &file, const QString &text)
{
    // The text is encoded as the chapter files are stored. QVERIFY fails the caller's test but
    // returns only from this helper.
    QVERIFY(TestSupport::writeAll(fixture.projectFolder() + file, ProjectFiles::utf16Bytes(text)));
}

} // namespace

// The pop-up menus of the book tree and the topic commands behind them.
class tst_maintopiccommands : public QObject
{
    Q_OBJECT

    SharedMainWindow m_shared;
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        // Paste is on where editing is while the clipboard holds something.
        QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    }

    // The pop-up of a right press, by the node's Tag and the export lock.
    void popups_data()
    {
        // Rows: node is the title pressed, empty for a press on an empty tree; locked puts the
        // export lock on first; menu and items name the expected pop-up and its entries in order.
        // An empty menu means no pop-up at all.
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        const QStringList book{QStringLiteral("mnuInsertChapterToBook"), QStringLiteral("mnuBookSeparator"),
                               QStringLiteral("mnuDeleteBook"), QStringLiteral("mnuBookSeparator2"),
                               QStringLiteral("mnuBookProperties")};
        const QStringList chapter{QStringLiteral("mnuInsertChapterBefore"), QStringLiteral("mnuInsertChapterAfter"),
                                  QStringLiteral("mnuChapterSeparator1"),   QStringLiteral("mnuInsertChapter"),
                                  QStringLiteral("mnuInsertTopic"),         QStringLiteral("mnuChapterSeparator2"),
                                  QStringLiteral("mnuDeleteChapter"),       QStringLiteral("mnuChapterSeparator3"),
                                  QStringLiteral("mnuChapterProperties")};
        const QStringList topic{QStringLiteral("mnuInsertTopicBefore"), QStringLiteral("mnuInsertTopicAfter"),
                                QStringLiteral("mnuTopicSeparator"),    QStringLiteral("mnuDeleteTopic"),
                                QStringLiteral("mnuTopicSeparator2"),   QStringLiteral("mnuComplete"),
                                QStringLiteral("mnuTopicSeparator3"),   QStringLiteral("mnuIndex")};
        QTest::newRow("empty tree") << "" << false << "mnuBook" << QStringList{QStringLiteral("mnuInsertBook")};
        QTest::newRow("book") << "HomeLedger Help" << false << "mnuBook" << book;
        QTest::newRow("chapter") << "Reference" << false << "mnuChapter" << chapter;
        QTest::newRow("subchapter") << "Budgets" << false << "mnuChapter" << chapter;
        QTest::newRow("topic") << "Printing Reports" << false << "mnuTopic" << topic;
        QTest::newRow("locked book") << "HomeLedger Help" << true << "mnuLockedBook"
                                     << QStringList{QStringLiteral("mnuUnlockProject")};
        // Under the export lock, chapters and topics get no pop-up, and the book offers only
        // unlocking.
        QTest::newRow("locked chapter") << "Reference" << true << "" << QStringList();
        QTest::newRow("locked topic") << "Printing Reports" << true << "" << QStringList();
    }
    void popups()
    {
        QFETCH(QString, node);
        QFETCH(bool, locked);
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        MainWindowFixture &fixture = m_shared.fresh();
        if (locked)
            fixture.lockProject(QStringLiteral("L1"), QStringLiteral("1.2.2024"), QStringLiteral("German"));
        // An empty node starts the window without a project, leaving the tree empty.
        author::frmMain &window = fixture.start(node.isEmpty() ? QStringList() : QStringList{fixture.projectFile()});
        window.show();
        // Messages from the start are cleared so that only the pop-ups of the press are counted.
        fixture.script().clear();
        if (node.isEmpty()) {
            // (20, 20) falls inside the empty viewport; with no nodes, the book menu offers only
            // inserting a book.
            QTest::mousePress(fixture.tree()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        } else {
            fixture.press(fixture.named(node), Qt::RightButton);
            // A right press also makes the pressed node current.
            QCOMPARE(fixture.tree()->currentItem()->text(0), node);
        }
        const QList<ScriptedDialogs::Shown> shown = shownPopups(fixture.script());
        QCOMPARE(shown.size(), menu.isEmpty() ? 0 : 1);
        if (!menu.isEmpty()) {
            QCOMPARE(shown.first().text, menu);
            QCOMPARE(shown.first().items, items);
        }
        // A right press away from the nodes shows nothing while the tree has nodes.
        if (!node.isEmpty()) {
            // A point 5 pixels above the bottom left of the viewport, taken as away from every
            // node; an unchanged pop-up count means nothing new was shown.
            QTest::mousePress(fixture.tree()->viewport(), Qt::RightButton, {},
                              QPoint(5, fixture.tree()->viewport()->height() - 5));
            QCOMPARE(shownPopups(fixture.script()).size(), shown.size());
        }
    }

    // The Lock item's check mark and the Index item follow the shown topic,
    // also when the save question kept it.
    void topicPopupFollowsTheShownTopic()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // topic4 is not complete, so Lock is unchecked and Index is offered; topic1 is complete,
        // so Lock is checked and Index is off.
        fixture.press(fixture.node(QStringLiteral("topic4")), Qt::RightButton);
        QVERIFY(!fixture.item(QStringLiteral("mnuComplete"))->isChecked());
        QVERIFY(fixture.item(QStringLiteral("mnuIndex"))->isEnabled());
        fixture.press(fixture.node(QStringLiteral("topic1")), Qt::RightButton);
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic1"));
        QVERIFY(fixture.item(QStringLiteral("mnuComplete"))->isChecked());
        QVERIFY(!fixture.item(QStringLiteral("mnuIndex"))->isEnabled());
        // Cancelled save question: topic1 stays shown, its pop-up comes.
        window.TopicChanged = true;
        fixture.script().answer(Dialogs::Cancel);
        fixture.press(fixture.node(QStringLiteral("topic4")), Qt::RightButton);
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic1"));
        QCOMPARE(fixture.tree()->currentItem(), fixture.node(QStringLiteral("topic1")));
        // The pop-up still comes, and it is topic1's, as its checked Lock shows.
        QCOMPARE(shownPopups(fixture.script()).last().text, QStringLiteral("mnuTopic"));
        QVERIFY(fixture.item(QStringLiteral("mnuComplete"))->isChecked());
    }

    // Index only asks for the dialog; it opens once the pop-up has closed.
    // A window of its own: the item is triggered as a new window's pop-up has it.
    void indexAfterThePopup()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.open();
        fixture.press(fixture.node(QStringLiteral("topic4")));
        // Triggered outside a pop-up, the item only sets IndexRequested and shows nothing.
        fixture.item(QStringLiteral("mnuIndex"))->trigger();
        QVERIFY(window.IndexRequested);
        QCOMPARE(fixture.script().shown().size(), 0);
        // Cleared by hand so that the last check shows the pop-up path clears the flag itself.
        window.IndexRequested = false;
        // Queued in order: the pop-up picks Index, then the form that follows is handled with no
        // action.
        fixture.script().choosePopupItem(QStringLiteral("mnuIndex"));
        fixture.script().onForm([](QDialog &) {});
        fixture.press(fixture.node(QStringLiteral("topic4")), Qt::RightButton);
        // Two entries in this order, the menu and then the form, show that the form opened only
        // after the pop-up closed; no scripted answer is left over.
        QCOMPARE(fixture.script().shown().size(), 2);
        QCOMPARE(fixture.script().shown().at(0).text, QStringLiteral("mnuTopic"));
        QCOMPARE(fixture.script().shown().at(1).text, QStringLiteral("frmIndex"));
        QCOMPARE(fixture.script().pending(), 0);
        QVERIFY(!window.IndexRequested);
    }

    // Lock twice is no change; the pictures, the panel and the commands follow.
    void lockTwice()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        // The pop-up picks Lock on topic4, which the press also makes the shown topic.
        fixture.script().choosePopupItem(QStringLiteral("mnuComplete"));
        fixture.press(topic, Qt::RightButton);
        // Locking sets StateChanged, marks the topic complete, switches its pictures to 3 and 4,
        // shows locked in the status bar and makes the editor read-only: Save and Copy stay on,
        // Paste goes off.
        QVERIFY(window.StateChanged);
        QCOMPARE(window.CurrentTopic.State(), QStringLiteral("complete"));
        QCOMPARE(topic->Image(), 3);
        QCOMPARE(topic->SelectedImage(), 4);
        QCOMPARE(fixture.statusText(2), QStringLiteral("locked"));
        QVERIFY(window.dEdit->browseMode());
        QVERIFY(fixture.available(QStringLiteral("mnuSave")));
        QVERIFY(fixture.available(QStringLiteral("mnuCopy")));
        QVERIFY(!fixture.available(QStringLiteral("mnuPaste")));
        fixture.script().choosePopupItem(QStringLiteral("mnuComplete"));
        fixture.press(topic, Qt::RightButton);
        // The second Lock undoes the first. The state is back to the stored one, so StateChanged
        // clears, the pictures return to 5 and 6 and editing comes back.
        QVERIFY(!window.StateChanged);
        QCOMPARE(window.CurrentTopic.State(), QStringLiteral("uncomplete"));
        QCOMPARE(topic->Image(), 5);
        QCOMPARE(topic->SelectedImage(), 6);
        QCOMPARE(fixture.statusText(2), QString());
        QVERIFY(!window.dEdit->browseMode());
        QVERIFY(fixture.available(QStringLiteral("mnuPaste")));
        // With nothing left changed, moving on to topic5 asks no question.
        fixture.press(fixture.node(QStringLiteral("topic5")));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic5"));
    }

    // After Lock, the save question: No puts the pictures back, Yes stores the state.
    void lockThenQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("image");
        QTest::newRow("No") << int(Dialogs::No) << "uncomplete" << 5;
        QTest::newRow("Yes") << int(Dialogs::Yes) << "complete" << 3;
    }
    void lockThenQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(int, image);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        fixture.script().choosePopupItem(QStringLiteral("mnuComplete"));
        // Locking topic4 and then pressing topic5 brings the save question, which gets this row's
        // answer.
        fixture.press(topic, Qt::RightButton);
        fixture.script().answer(answer);
        fixture.press(fixture.node(QStringLiteral("topic5")));
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Topic \"Creating an Account\" has been changed. Save?")});
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic5"));
        // No keeps the stored state and puts back pictures 5 and 6; Yes writes complete to the
        // file and keeps 3 and 4. In both cases the selected picture is one above the picture.
        QCOMPARE(topic->Image(), image);
        QCOMPARE(topic->SelectedImage(), image + 1);
        // The pattern allows other attributes between lang and state, so long as state comes
        // within the same title tag.
        QVERIFY(QRegularExpression(QStringLiteral("<topic id=\"topic4\"><title lang=\"en\"[^>]* state=\"%1\"").arg(stored))
                    .match(fixture.projectText(Chapter2))
                    .hasMatch());
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // Insert before, after and into, at the ends and in the middle: the new
    // topic takes its place in file and tree and is shown.
    void insertions_data()
    {
        // Rows: node is pressed with item chosen; parent is the node whose children are then
        // compared with siblings, where New marks the place the topic went.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("siblings");
        const QString accounts = QStringLiteral("Working with Accounts");
        QTest::newRow("before the first") << "Creating an Account" << "mnuInsertTopicBefore" << accounts
                                          << QStringList{QStringLiteral("New"), QStringLiteral("Creating an Account"),
                                                         QStringLiteral("Recording Transactions"),
                                                         QStringLiteral("Categories and Budgets"),
                                                         QStringLiteral("Importing Bank Statements")};
        QTest::newRow("before a middle one") << "Recording Transactions" << "mnuInsertTopicBefore" << accounts
                                             << QStringList{QStringLiteral("Creating an Account"), QStringLiteral("New"),
                                                            QStringLiteral("Recording Transactions"),
                                                            QStringLiteral("Categories and Budgets"),
                                                            QStringLiteral("Importing Bank Statements")};
        QTest::newRow("after a middle one") << "Recording Transactions" << "mnuInsertTopicAfter" << accounts
                                            << QStringList{QStringLiteral("Creating an Account"),
                                                           QStringLiteral("Recording Transactions"), QStringLiteral("New"),
                                                           QStringLiteral("Categories and Budgets"),
                                                           QStringLiteral("Importing Bank Statements")};
        QTest::newRow("after the last") << "Importing Bank Statements" << "mnuInsertTopicAfter" << accounts
                                        << QStringList{QStringLiteral("Creating an Account"),
                                                       QStringLiteral("Recording Transactions"),
                                                       QStringLiteral("Categories and Budgets"),
                                                       QStringLiteral("Importing Bank Statements"), QStringLiteral("New")};
        QTest::newRow("into a chapter") << "Reference" << "mnuInsertTopic" << "Reference"
                                        << QStringList{QStringLiteral("Keyboard Shortcuts"),
                                                       QStringLiteral("Printing Reports"),
                                                       QStringLiteral("Frequently Asked Questions"),
                                                       QStringLiteral("About This Manual"), QStringLiteral("New")};
        QTest::newRow("into a subchapter") << "Budgets" << "mnuInsertTopic" << "Budgets"
                                           << QStringList{QStringLiteral("Setting a Monthly Budget"),
                                                          QStringLiteral("Budget Warnings"), QStringLiteral("New")};
    }
    void insertions()
    {
        QFETCH(QString, node);
        QFETCH(QString, item);
        QFETCH(QString, parent);
        QFETCH(QStringList, siblings);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // Read before the insert, to work out the identifier the new topic will get.
        const int counter = topicCounter(fixture);
        // The pop-up item and the title are queued before the press that opens the pop-up.
        fixture.script().choosePopupItem(item);
        fixture.typeTitle(QStringLiteral("New"));
        fixture.press(fixture.named(node), Qt::RightButton);
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(MainWindowFixture::childTexts(fixture.named(parent)), siblings);
        // The counter counts on before it hands out an identifier.
        const QString id = QStringLiteral("topic%1").arg(counter + 1);
        TreeNode *added = fixture.node(id);
        QVERIFY(added);
        QCOMPARE(added->text(), QStringLiteral("New"));
        QCOMPARE(added->Tag, QStringLiteral("topic"));
        QCOMPARE(topicCounter(fixture), counter + 1);
        QCOMPARE(window.CurrentTopic.ID(), id);
        QCOMPARE(fixture.tree()->currentItem(), added);
        // The first element of the editor's body holds the topic's title.
        QCOMPARE(window.dEdit->document().body()->firstChild()->innerText(), QStringLiteral("New"));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        // Both languages carry the title, not complete, and an empty block.
        const QString file = fixture.projectText(node == QLatin1String("Reference") ? QStringLiteral("chapter3.xml") : Chapter2);
        // stamp is matched by any non-empty value, and both blocks must be empty.
        QVERIFY(QRegularExpression(QStringLiteral("<topic id=\"%1\"><title lang=\"en\" state=\"uncomplete\" stamp=\"[^\"]+\">New</title>"
                                                  "<title lang=\"de\" state=\"uncomplete\" stamp=\"[^\"]+\">New</title>"
                                                  "<onelang lang=\"en\"></onelang><onelang lang=\"de\"></onelang></topic>")
                                       .arg(id))
                    .match(file)
                    .hasMatch());
    }

    // A cancelled or refused insertion changes nothing and uses no identifier.
    void refusedInsertions_data()
    {
        // Rows: a null title cancels the title dialog; every other row types a title that matches,
        // ignoring case, a topic or subchapter beside or under the place of insertion.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        const QString refusal = QStringLiteral("Topic with same name already exists! Topic can not be inserted!");
        QTest::newRow("cancelled") << "Recording Transactions" << "mnuInsertTopicBefore" << QString();
        QTest::newRow("the topic's own title in other case")
            << "Recording Transactions" << "mnuInsertTopicAfter" << "RECORDING transactions";
        QTest::newRow("a sibling's title in other case")
            << "Recording Transactions" << "mnuInsertTopicBefore" << "creating an account";
        QTest::newRow("a subchapter's title") << "Recording Transactions" << "mnuInsertTopicBefore"
                                              << "Categories and budgets";
        QTest::newRow("a child's title, into the chapter") << "Reference" << "mnuInsertTopic" << "keyboard shortcuts";
        QTest::newRow("the first child's title, into the chapter") << "Budgets" << "mnuInsertTopic"
                                                                   << "Setting a monthly budget";
    }
    void refusedInsertions()
    {
        QFETCH(QString, node);
        QFETCH(QString, item);
        QFETCH(QString, title);
        MainWindowFixture &fixture = m_shared.fresh();
        fixture.open();
        // The tree, the bytes of both chapter files and the counter are taken beforehand, to show
        // afterwards that nothing at all changed.
        const QString before = fixture.treeDump();
        const QByteArray chapter2 = TestSupport::readAll(fixture.projectFolder() + Chapter2);
        const QByteArray chapter3 = TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter3.xml"));
        const int counter = topicCounter(fixture);
        fixture.script().choosePopupItem(item);
        // isNull rather than isEmpty: only the cancelled row has a null title.
        if (title.isNull())
            fixture.cancelTitle();
        else
            fixture.typeTitle(title);
        fixture.press(fixture.named(node), Qt::RightButton);
        // Cancelling is silent; a clash shows the refusal exactly once.
        QCOMPARE(fixture.script().messages(),
                 title.isNull() ? QStringList()
                                : QStringList{QStringLiteral("Topic with same name already exists! Topic can not be inserted!")});
        QCOMPARE(topicCounter(fixture), counter);
        QCOMPARE(fixture.treeDump(), before);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter2), chapter2);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + QStringLiteral("chapter3.xml")), chapter3);
    }

    // Delete, after its question: the node that takes over is shown; a
    // chapter or subchapter that takes over leaves no topic and no editing.
    void deletions_data()
    {
        // Rows: deleted lists titles deleted one after another; successor is the node that is
        // current afterwards, and topicShown says whether it is a topic. The last row deletes both
        // topics of Budgets, so the subchapter itself takes over.
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("successor");
        QTest::addColumn<bool>("topicShown");
        QTest::newRow("first") << QStringList{QStringLiteral("Creating an Account")} << "Recording Transactions" << true;
        QTest::newRow("middle") << QStringList{QStringLiteral("Recording Transactions")} << "Creating an Account" << true;
        QTest::newRow("last, after a subchapter") << QStringList{QStringLiteral("Importing Bank Statements")}
                                                  << "Categories and Budgets" << false;
        QTest::newRow("last of a subchapter") << QStringList{QStringLiteral("Budget Warnings")} << "Setting a Monthly Budget" << true;
        QTest::newRow("only") << QStringList{QStringLiteral("Setting a Monthly Budget"), QStringLiteral("Budget Warnings")}
                              << "Budgets" << false;
    }
    void deletions()
    {
        QFETCH(QStringList, deleted);
        QFETCH(QString, successor);
        QFETCH(bool, topicShown);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        const int counter = topicCounter(fixture);
        for (const QString &title : deleted) {
            // The script is cleared each round, so messages hold only this deletion's question.
            fixture.script().clear();
            fixture.script().choosePopupItem(QStringLiteral("mnuDeleteTopic")).answer(Dialogs::Yes);
            fixture.press(fixture.named(title), Qt::RightButton);
            QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Delete topic \"%1\"?").arg(title)});
            // Yes deletes: No is the default.
            QCOMPARE(fixture.script().shown().last().style, int(Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2));
            // The node is gone from the tree and its title from the chapter file.
            QVERIFY(!fixture.named(title));
            QVERIFY(!fixture.projectText(Chapter2).contains(QStringLiteral(">%1</title>").arg(title)));
        }
        QCOMPARE(fixture.tree()->currentItem()->text(0), successor);
        QCOMPARE(bool(window.CurrentTopic.TreeNode()), topicShown);
        if (topicShown) {
            QCOMPARE(window.CurrentTopic.TreeNode()->text(), successor);
            QCOMPARE(window.dEdit->document().body()->firstChild()->innerText(), successor);
        } else {
            // A chapter taking over leaves the editor empty and read-only, with Save and Paste
            // off; calling Save directly still does nothing and the status stays Ready.
            QCOMPARE(window.CurrentChapter.TreeNode()->text(), successor);
            QVERIFY(!window.dEdit->document().body()->hasChildNodes());
            QVERIFY(window.dEdit->browseMode());
            QVERIFY(!fixture.available(QStringLiteral("mnuSave")));
            QVERIFY(!fixture.available(QStringLiteral("mnuPaste")));
            QVERIFY(!window.mnuSave_Click());
            QCOMPARE(fixture.statusText(1), QStringLiteral("Ready"));
        }
        // Deleting hands out no identifier, so the counter is the same as before.
        QCOMPARE(topicCounter(fixture), counter);
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        // No work files are left in the project folder after the rewrites.
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
    }

    void deletionDeclined()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Chapter2);
        // No declines the deletion: after its one question, the node, the shown topic and the
        // file's bytes stay as they were.
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteTopic")).answer(Dialogs::No);
        fixture.press(fixture.node(QStringLiteral("topic5")), Qt::RightButton);
        QCOMPARE(fixture.script().messages().size(), 1);
        QVERIFY(fixture.node(QStringLiteral("topic5")));
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic5"));
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter2), before);
    }

    // A rewrite that cannot put the work file in place changes neither the
    // files nor the tree; a save keeps its edits.
    void failedRewrite_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("save") << "save";
        QTest::newRow("delete") << "mnuDeleteTopic";
        QTest::newRow("insert before") << "mnuInsertTopicBefore";
        QTest::newRow("insert into") << "mnuInsertTopic";
    }
    void failedRewrite()
    {
        QFETCH(QString, item);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        TreeNode *topic = fixture.node(QStringLiteral("topic5"));
        // topic5 is shown first, so every row starts from the same shown topic.
        fixture.press(topic);
        const QString tree = fixture.treeDump();
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Chapter2);
        // From here on, renames onto chapter2.xml fail, so each rewrite stops when it tries to put
        // its work file in place.
        FailingRename failing(Chapter2);
        if (item == QLatin1String("save")) {
            // Changing the title's text node in the editor marks the topic as changed, and the
            // wait confirms that before saving.
            window.dEdit->document().body()->firstChild()->firstChild()->setNodeValue(QStringLiteral("Renamed"));
            WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
            // Save reports failure and the editor stays changed, so the edits are not lost.
            QVERIFY(!window.mnuSave_Click());
            QVERIFY(window.dEdit->isChanged());
        } else {
            fixture.script().choosePopupItem(item);
            if (item == QLatin1String("mnuDeleteTopic"))
                fixture.script().answer(Dialogs::Yes);
            else
                fixture.typeTitle(QStringLiteral("New"));
            // Insert into is pressed on the chapter rather than on the topic, which is why the
            // final check of the shown topic leaves this row out.
            fixture.press(item == QLatin1String("mnuInsertTopic") ? fixture.named(QStringLiteral("Working with Accounts"))
                                                                 : topic,
                          Qt::RightButton);
        }
        // The last message starts with the rewrite failure and carries the reason the disk gave.
        QVERIFY(fixture.script().messages().last().startsWith(QLatin1String("The chapter file can not be rewritten!")));
        QVERIFY(fixture.script().messages().last().contains(QLatin1String("The disk refused the rename.")));
        QCOMPARE(fixture.treeDump(), tree);
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter2), before);
        // The topic keeps its title, and no work file is left behind.
        QCOMPARE(topic->text(), QStringLiteral("Recording Transactions"));
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
        if (item != QLatin1String("mnuInsertTopic"))
            QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic5"));
    }

    // A topic that cannot be shown leaves the shown one in place; a damaged
    // one is shown read-only, like a complete one.
    void topicsThatCannotBeShown_data()
    {
        // Rows: damage says how topic5 is spoiled in chapter2.xml; shown is the topic shown
        // afterwards, readOnly the editor's mode, and messages the expected start of each box.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("messages");
        // The reason on the lines after the message.
        const QString failed = QStringLiteral("Error!\r\n(procedure \"clickOnTopic\")\r\n\r\n");
        QTest::newRow("gone from its file")
            << "remove" << "topic4" << false << QStringList{failed + QStringLiteral("\"topic5\" is not in its chapter file.")};
        // A missing block is also reported by the lookup that misses it.
        QTest::newRow("without its block") << "block" << "topic4" << false << QStringList{QString(), failed};
        // QString() as the expected start matches any message, because startsWith with an empty
        // string is true; such rows fix only how many boxes come.
        QTest::newRow("with a damaged image") << "image" << "topic5" << true << QStringList{QString()};
        // The parse error alone, naming the chapter file; no second box repeats it.
        QTest::newRow("in a chapter file cut short")
            << "cut" << "topic4" << false
            << QStringList{QStringLiteral("The SAX parser error!\r\n\r\nError ")};
    }
    void topicsThatCannotBeShown()
    {
        QFETCH(QString, damage);
        QFETCH(QString, shown);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, messages);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // topic4 is shown first, so a failure must leave it in place.
        fixture.press(fixture.node(QStringLiteral("topic4")));
        QString text = fixture.projectText(Chapter2);
        // topic5's element runs from its opening tag to the first </topic> after it; + 8 is the
        // length of </topic>, so end points just past the element.
        const qsizetype start = text.indexOf(QLatin1String("<topic id=\"topic5\">"));
        const qsizetype end = text.indexOf(QLatin1String("</topic>"), start) + 8;
        QString topic = text.mid(start, end - start);
        // remove drops the element; block renames the English block's language, so the topic has
        // no en block; image puts an image element in front of a paragraph.
        if (damage == QLatin1String("remove"))
            topic.clear();
        else if (damage == QLatin1String("block"))
            topic.replace(QLatin1String("<onelang lang=\"en\">"), QLatin1String("<onelang lang=\"fr\">"));
        else if (damage == QLatin1String("image"))
            topic.replace(QLatin1String("<p transid=\"6trans\">"),
                          QLatin1String("<image file=\"img\\en\\a.png\" format=\"PNG\">c</image><p transid=\"6trans\">"));
        text.replace(start, end - start, topic);
        // cut keeps the file only up to halfway through topic5's element, so the file ends in the
        // middle of it.
        writeChapter(fixture, Chapter2, damage == QLatin1String("cut") ? text.left(start + topic.size() / 2) : text);
        // The file changed after the window last looked at it: the click is
        // the first to find it so (a press would have the tree follow first).
        window.clickOnTopic(fixture.node(QStringLiteral("topic5")));
        const QStringList shownTexts = fixture.script().messages();
        QCOMPARE(shownTexts.size(), messages.size());
        // Each box is checked by its start only, because the rest of it carries the parser's or
        // the lookup's detail.
        for (qsizetype i = 0; i < messages.size(); ++i)
            QVERIFY2(shownTexts[i].startsWith(messages[i]), qPrintable(shownTexts[i]));
        if (damage == QLatin1String("cut"))
            QVERIFY2(shownTexts[0].contains(QStringLiteral(" in \"") + Chapter2 + QStringLiteral("\"\r\n")), qPrintable(shownTexts[0]));
        QCOMPARE(window.CurrentTopic.ID(), shown);
        QCOMPARE(window.CurrentTopic.TreeNode(), fixture.node(shown));
        QCOMPARE(fixture.tree()->currentItem(), fixture.node(shown));
        QCOMPARE(window.dEdit->document().body()->firstChild()->innerText(), fixture.node(shown)->text());
        // Only the damaged-image row shows topic5, and shows it read-only: Cut is off while Copy
        // stays on.
        QCOMPARE(window.dEdit->browseMode(), readOnly);
        QCOMPARE(fixture.available(QStringLiteral("mnuCut")), !readOnly);
        QVERIFY(fixture.available(QStringLiteral("mnuCopy")));
        // When the editor is read-only, Save must fail; otherwise the result is not checked.
        QVERIFY(!window.mnuSave_Click() || !readOnly);
    }

    // Each command reads its chapter file once, in the one pass that writes
    // it, and writes it once; the topic shown after it is not read again, and
    // no other chapter file is read.
    void oneReadOfTheChapter_data()
    {
        // Rows: pressed is made current before the command, item names the slot that runs, and
        // shownAfter is the topic shown afterwards, null where no topic is checked.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("insert a topic before") << "Recording Transactions" << "mnuInsertTopicBefore" << "New";
        QTest::newRow("insert a topic after") << "Recording Transactions" << "mnuInsertTopicAfter" << "New";
        QTest::newRow("insert a topic into a chapter") << "Working with Accounts" << "mnuInsertTopic" << "New";
        QTest::newRow("insert a topic into a subchapter") << "Budgets" << "mnuInsertTopic" << "New";
        QTest::newRow("delete a topic, the one before shown") << "Recording Transactions" << "mnuDeleteTopic"
                                                               << "Creating an Account";
        QTest::newRow("delete a topic, the one after shown") << "Creating an Account" << "mnuDeleteTopic"
                                                              << "Recording Transactions";
        QTest::newRow("delete a topic, a subchapter takes over") << "Importing Bank Statements" << "mnuDeleteTopic"
                                                                  << QString();
        QTest::newRow("insert a subchapter before") << "Budgets" << "mnuInsertChapterBefore" << QString();
        QTest::newRow("insert a subchapter into a subchapter") << "Budgets" << "mnuInsertChapter" << QString();
    }
    void oneReadOfTheChapter()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, item);
        QFETCH(QString, shownAfter);
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // A left press makes the node current; the command then runs through its slot, without a
        // pop-up.
        fixture.press(fixture.named(pressed));
        const bool deletes = item == QLatin1String("mnuDeleteTopic");
        if (deletes)
            fixture.script().answer(Dialogs::Yes);
        else
            fixture.typeTitle(QStringLiteral("New"));
        const QString chapter = fixture.projectFolder() + Chapter2;
        QHash<QString, int> reads;
        QStringList renamed;
        {
            const CountedReads counted;
            const CountedRenames renames(0, CountedRenames::At::Fail);
            QVERIFY(QMetaObject::invokeMethod(&window, qPrintable(item + QStringLiteral("_Click"))));
            reads = counted.counts();
            renamed = renames.targets();
        }
        QCOMPARE(fixture.script().messages(),
                 deletes ? QStringList{QStringLiteral("Delete topic \"%1\"?").arg(pressed)} : QStringList());
        // Reads are keyed by canonical path, so the chapter's path is made canonical before the
        // lookup.
        const QString chapterRead = QFileInfo(chapter).canonicalFilePath();
        QCOMPARE(reads.value(chapterRead), 1);
        // Any other .xml file that is read fails the row and is named in the message.
        for (auto read = reads.cbegin(); read != reads.cend(); ++read)
            QVERIFY2(!read.key().endsWith(QLatin1String(".xml")) || read.key() == chapterRead, qPrintable(read.key()));
        // The chapter is renamed onto exactly once, one write per command.
        QCOMPARE(renamed.count(chapter), 1);
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
        // A deletion with no topic after it must leave no topic shown; for inserted chapters
        // nothing about the shown topic is checked.
        if (deletes && shownAfter.isNull())
            QVERIFY(!window.CurrentTopic.TreeNode());
        if (shownAfter.isNull())
            return;
        QCOMPARE(window.CurrentTopic.TreeNode()->text(), shownAfter);
        QCOMPARE(window.dEdit->document().body()->firstChild()->innerText(), shownAfter);
    }

    // Inserted, deleted and saved in turn, the tree stays the one the files build.
    void sequence()
    {
        MainWindowFixture &fixture = m_shared.fresh();
        author::frmMain &window = fixture.open();
        // A topic titled First new is inserted after topic1 and becomes the shown topic.
        fixture.script().choosePopupItem(QStringLiteral("mnuInsertTopicAfter"));
        fixture.typeTitle(QStringLiteral("First new"));
        fixture.press(fixture.node(QStringLiteral("topic1")), Qt::RightButton);
        fixture.script().choosePopupItem(QStringLiteral("mnuInsertTopicBefore"));
        fixture.typeTitle(QStringLiteral("Second new"));
        // Second new goes in before First new, pressed through the shown topic, and its title is
        // then edited and saved.
        fixture.press(window.CurrentTopic.TreeNode(), Qt::RightButton);
        window.dEdit->document().body()->firstChild()->firstChild()->setNodeValue(QStringLiteral("Second, renamed"));
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        QVERIFY(window.mnuSave_Click());
        fixture.script().choosePopupItem(QStringLiteral("mnuDeleteTopic")).answer(Dialogs::Yes);
        // topic2 is deleted; the order left in Getting Started shows that each step landed where
        // expected.
        fixture.press(fixture.node(QStringLiteral("topic2")), Qt::RightButton);
        QCOMPARE(MainWindowFixture::childTexts(fixture.named(QStringLiteral("Getting Started"))),
                 (QStringList{QStringLiteral("Welcome to HomeLedger"), QStringLiteral("Second, renamed"),
                              QStringLiteral("First new"), QStringLiteral("The Main Window")}));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }
};

QTEST_MAIN(tst_maintopiccommands)
#include "tst_maintopiccommands.moc"
