/*
 * Qt Test suite that drives the main window through a MainWindowFixture: each test starts the
 * window on the fixture's project, presses tree nodes or calls ShowTopic, edits the editor's HTML
 * document, and then checks the current topic, status panels, menu availability, stored chapter
 * files and the messages the fixture's script recorded. The anonymous-namespace helpers find the
 * heading and first paragraph in the editor's document, apply an edit and wait for the changed
 * flag, and pull one title attribute out of stored topic XML. Every test builds its own fixture,
 * so the only shared state is what initTestCase sets: test-mode standard paths, the program title
 * and the clipboard text.
 */
#include "common/ProjectFiles.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TreeView.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// File that holds topic4, in line with the mapping in saveUnchanged_data, where topics 4 to 9 live
// in chapter2.xml.
const QString Chapter2 = QStringLiteral("chapter2.xml");

// The editing items a read-only topic leaves usable.
const QStringList EditingItems{QStringLiteral("mnuSave"),     QStringLiteral("mnuUndo"),   QStringLiteral("mnuRedo"),
                               QStringLiteral("mnuCopy"),     QStringLiteral("mnuPaste"),  QStringLiteral("mnuCut"),
                               QStringLiteral("mnuFind"),     QStringLiteral("mnuSpelling"),
                               QStringLiteral("mnuSynonyms"), QStringLiteral("mnuAntonyms")};

// Expected text of the save prompt; for the title Creating an Account it yields: Topic "Creating
// an Account" has been changed. Save?
QString question(const QString &title)
{
    return QStringLiteral("Topic \"") + title + QStringLiteral("\" has been changed. Save?");
}

// The body's first child, which the tests treat as the topic's H1 heading. There is no null check,
// so the page must have at least one body child.
HtmlNode *heading(author::frmMain &window)
{
    return window.dEdit->document().body()->firstChild();
}

// Walks the siblings from the heading and returns the first node named P, or nullptr if there is
// none. Callers dereference the result directly, so the shown topic must contain a paragraph.
HtmlNode *firstParagraph(author::frmMain &window)
{
    for (HtmlNode *node = heading(window); node; node = node->nextSibling())
        if (node->nodeName() == QLatin1String("P"))
            return node;
    return nullptr;
}

// A change the user makes on the page.
void edit(author::frmMain &window, const std::function<void(HtmlDocument &)> &change)
{
    // The change runs on the live document, and the wait below fails the test unless the editor
    // reports it as changed within WaitLimit.
    change(window.dEdit->document());
    WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
}

void setTitle(author::frmMain &window, const QString &title)
{
    // Replaces the text of the heading's first child, so the heading must start with a text node.
    edit(window, [&](HtmlDocument &) { heading(window)->firstChild()->setNodeValue(title); });
}

// The attribute of the topic's title in a language, as stored.
QString titleAttribute(const QString &topic, const QString &lang, const QString &attribute)
{
    // Matches the title tag for the language and captures the named attribute anywhere after lang.
    // For <title lang="en" state="" stamp="X"> with attribute stamp, it returns X. With no match,
    // captured(1) is empty.
    const QRegularExpression title(QStringLiteral("<title lang=\"%1\"[^>]* %2=\"([^\"]*)\"").arg(lang, attribute));
    return title.match(topic).captured(1);
}

} // namespace

// Showing a topic of the book tree in the editor and saving it back.
class tst_maintopics : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode makes QStandardPaths use test locations instead of the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        // Paste is on where editing is while the clipboard holds something.
        QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    }

    // The tree built from the sample project must equal the stored English dump text exactly.
    void treeOfTheSample()
    {
        MainWindowFixture fixture;
        fixture.start({fixture.projectFile()});
        const QString wanted =
            QString::fromUtf8(TestSupport::readAll(TestSupport::fixture(QStringLiteral("trees/sample.en.dump"))));
        QCOMPARE(fixture.treeDump(), wanted);
    }

    void clickShowsTheTopic()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        fixture.press(topic);
        // Showing an editable topic raises no message at all.
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.ID(), QStringLiteral("topic4"));
        QCOMPARE(window.CurrentTopic.TreeNode(), topic);
        QCOMPARE(fixture.tree()->currentItem(), topic);
        QCOMPARE(heading(window)->nodeName(), QStringLiteral("H1"));
        QCOMPARE(heading(window)->innerText(), QStringLiteral("Creating an Account"));
        QVERIFY(firstParagraph(window)->innerText().startsWith(QLatin1String("An account stands for")));
        QVERIFY(!window.dEdit->isChanged());
        QVERIFY(!window.dEdit->browseMode());
        // Status panels: 1 holds the node's full path, 2 the read-only state (empty and without a
        // picture here), and 3 the topic's stamp.
        QCOMPARE(fixture.statusText(1), topic->FullPath());
        QCOMPARE(fixture.statusText(2), QString());
        QVERIFY(fixture.statusBar()->Panels(2)->Picture().isNull());
        QCOMPARE(fixture.statusText(3), QStringLiteral("5/15/2025 10:03:55 AM"));
        // Save, Undo and Redo wait for an edit.
        for (const QString &item : EditingItems) {
            // Every item except Undo, Redo and Save is usable, and Paste counts as usable only
            // because initTestCase put text on the clipboard.
            const bool usable = item != QLatin1String("mnuUndo") && item != QLatin1String("mnuRedo")
                                && item != QLatin1String("mnuSave");
            QVERIFY2(fixture.available(item) == usable, qPrintable(item));
        }
        QVERIFY(window.CurrentTopic.index().contains(QLatin1String("opening balance")));
    }

    // The shown topic is not shown again: no question, the edits stay.
    void clickOnTheShownTopic()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        fixture.press(topic);
        setTitle(window, QStringLiteral("Edited"));
        // Pressing the already shown topic again must not prompt or reload, so the edited heading
        // survives.
        fixture.press(topic);
        QCOMPARE(fixture.script().messages(), QStringList());
        QVERIFY(window.dEdit->isChanged());
        QCOMPARE(heading(window)->innerText(), QStringLiteral("Edited"));
    }

    // A complete topic, and every topic of a locked project, can be read and
    // copied only.
    void readOnlyTopics_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("state");
        // The state column is the text expected in status panel 2; an empty state also means the
        // panel shows no picture.
        QTest::newRow("complete topic") << "topic1" << false << "locked";
        QTest::newRow("topic of a locked project") << "topic4" << true << "";
        QTest::newRow("complete topic of a locked project") << "topic1" << true << "locked";
    }
    void readOnlyTopics()
    {
        QFETCH(QString, key);
        QFETCH(bool, locked);
        QFETCH(QString, state);
        MainWindowFixture fixture;
        // The lock is applied before start so that the project opens already locked.
        if (locked)
            fixture.lockProject(QStringLiteral("L1"), QStringLiteral("1.2.2024"), QStringLiteral("German"));
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        // Drops the messages raised while starting, so that only those caused by the press are
        // checked.
        fixture.script().clear();
        fixture.press(fixture.node(key));
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.ID(), key);
        QVERIFY(window.dEdit->browseMode());
        for (const QString &item : EditingItems) {
            // In browse mode only Copy and Find stay usable, and Paste is off even though the
            // clipboard holds text.
            const bool usable = item == QLatin1String("mnuCopy") || item == QLatin1String("mnuFind");
            QVERIFY2(fixture.available(item) == usable, qPrintable(item));
        }
        QCOMPARE(fixture.statusText(2), state);
        QCOMPARE(fixture.statusBar()->Panels(2)->Picture().isNull(), state.isEmpty());
    }

    // Showing a topic is one call to the editing page, whether it shows the
    // topic editable or read-only; the editor's temporary file holds the page.
    void showingATopicIsOnePageCall_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("heading");
        QTest::newRow("editable topic") << "topic4" << false << "Creating an Account";
        QTest::newRow("complete topic") << "topic1" << true << "";
    }
    void showingATopicIsOnePageCall()
    {
        QFETCH(QString, key);
        QFETCH(bool, browse);
        QFETCH(QString, heading);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        // The page has loaded with the project's folder as its base.
        window.dEdit->waitWhileBusy();
        const int before = window.dEdit->scriptsSent();
        window.ShowTopic(fixture.node(key));
        // Exactly one script reaches the page per ShowTopic, whether the topic is editable or
        // read-only.
        QCOMPARE(window.dEdit->scriptsSent() - before, 1);
        QCOMPARE(window.CurrentTopic.ID(), key);
        QCOMPARE(window.dEdit->browseMode(), browse);
        QVERIFY(!window.dEdit->isChanged());
        // The global qualifier is needed because the fetched QString named heading hides the
        // helper function.
        const QString shown = ::heading(window)->innerText();
        QVERIFY(!shown.isEmpty());
        // An empty heading column means the complete topic's heading text is not pinned, only
        // required to be non-empty.
        if (!heading.isEmpty())
            QCOMPARE(shown, heading);
        const QString temp = QString::fromUtf8(TestSupport::readAll(author::frmMain::EditorTempFile()));
        // The temporary file must contain the shown heading in HTML-escaped form, so that
        // characters such as & still match.
        QVERIFY(temp.contains(shown.toHtmlEscaped()));
        QVERIFY(!temp.contains(QLatin1String("Content-Security-Policy")));
    }

    // Saved unchanged, the topic's chapter file stays byte for byte as it
    // was: no new stamp, the other language's title keeps its state; the
    // window shows the stamp the file holds.
    void saveUnchanged_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        // Maps each topic number to its chapter file: 2 and 3 go to chapter1.xml, 4 to 9 to
        // chapter2.xml, and 10 to 13 to chapter3.xml. For example, i=9 gives chapter2.xml and i=10
        // gives chapter3.xml.
        for (int i = 2; i <= 13; ++i)
            QTest::addRow("topic%d", i) << QStringLiteral("topic%1").arg(i) << (i <= 3 ? "chapter1.xml" : i <= 9 ? "chapter2.xml" : "chapter3.xml");
    }
    void saveUnchanged()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        const QByteArray fileBefore = TestSupport::readAll(fixture.projectFolder() + file);
        const QString before = fixture.storedTopic(file, key);
        // The stamp is read from the stored English title before the press, so it can be compared
        // after the save.
        const QString oldStamp = titleAttribute(before, QStringLiteral("en"), QStringLiteral("stamp"));
        fixture.press(fixture.node(key));
        // mnuSave_Click returns true when the save goes through.
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.Stamp(), oldStamp);
        QCOMPARE(fixture.statusText(3), oldStamp);
        // Byte-for-byte equality also rules out a rewritten stamp or a change in formatting.
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + file), fileBefore);
        QVERIFY(!window.dEdit->isChanged());
        // A save must not leave any work files behind in the project folder.
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
        // The tree in memory must match the tree rebuilt from the files on disk.
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // An edited title and paragraph reach the current language only.
    void saveEdited()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        const QString before = fixture.storedTopic(Chapter2, QStringLiteral("topic4"));
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        fixture.press(topic);
        setTitle(window, QStringLiteral("Opening an Account"));
        edit(window, [&](HtmlDocument &) {
            firstParagraph(window)->firstChild()->setNodeValue(QStringLiteral("An account is a pot of money."));
        });
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(topic->text(), QStringLiteral("Opening an Account"));
        const QString after = fixture.storedTopic(Chapter2, QStringLiteral("topic4"));
        QVERIFY(after.contains(QLatin1String(">Opening an Account</title>")));
        // The edited paragraph keeps its transid attribute; only its text changes.
        QVERIFY(after.contains(QLatin1String("<p transid=\"3trans\">An account is a pot of money.</p>")));
        // The German title's text and stamp, the context record and the
        // German block are as they were.
        const auto part = [](const QString &text, const QString &from, const QString &to) {
            const qsizetype start = text.indexOf(from);
            return text.mid(start, text.indexOf(to, start) + to.size() - start);
        };
        // The saved English title carries exactly the state and stamp that the window now reports
        // for the topic.
        QCOMPARE(part(after, QStringLiteral("<title lang=\"en\""), QStringLiteral("</title>")),
                 QStringLiteral("<title lang=\"en\" state=\"%1\" stamp=\"%2\">Opening an Account</title>")
                     .arg(window.CurrentTopic.State(), window.CurrentTopic.Stamp()));
        // The German title keeps its empty state and its own stamp, even though the English one
        // was saved.
        QCOMPARE(part(after, QStringLiteral("<title lang=\"de\""), QStringLiteral("</title>")),
                 QStringLiteral("<title lang=\"de\" state=\"\" stamp=\"5/28/2025 2:47:30 PM\">Ein Konto anlegen</title>"));
        QCOMPARE(part(after, QStringLiteral("<context>"), QStringLiteral("</context>")),
                 part(before, QStringLiteral("<context>"), QStringLiteral("</context>")));
        QCOMPARE(part(after, QStringLiteral("<onelang lang=\"de\""), QStringLiteral("</onelang>")),
                 part(before, QStringLiteral("<onelang lang=\"de\""), QStringLiteral("</onelang>")));
        // The context record must still come before the English language block.
        QVERIFY(after.indexOf(QLatin1String("<context>")) < after.indexOf(QLatin1String("<onelang lang=\"en\"")));
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }

    // Refused saves write nothing and keep the changes, the stamp and the node.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // The change column holds either a marker (no title, bold title) that refusedSaves turns
        // into a DOM edit, or a title text that is set as is.
        QTest::newRow("no title") << "no title" << "Topic without title can not be saved!";
        QTest::newRow("sibling's title in other case") << "RECORDING transactions"
                                                       << "Topic with same name already exists! Topic may not be saved!";
        QTest::newRow("markup") << "Income > Spending" << "Topic title may not include \"&\", \"<\", \">\" characters!";
        QTest::newRow("not valid") << "bold title" << "Topic is not valid! Please rewrite or delete problem part.";
    }
    void refusedSaves()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        const QByteArray before = TestSupport::readAll(fixture.projectFolder() + Chapter2);
        TreeNode *topic = fixture.node(QStringLiteral("topic4"));
        fixture.press(topic);
        if (change == QLatin1String("no title")) {
            // Removing the heading's text node leaves an empty heading, which is the no-title
            // case.
            edit(window, [&](HtmlDocument &) { heading(window)->firstChild()->removeNode(true); });
        } else if (change == QLatin1String("bold title")) {
            edit(window, [&](HtmlDocument &page) {
                HtmlNode *bold = page.createElement(QStringLiteral("B"));
                bold->appendChild(page.createTextNode(QStringLiteral(" now")));
                heading(window)->appendChild(bold);
            });
        } else {
            setTitle(window, change);
        }
        QVERIFY(!window.mnuSave_Click());
        QCOMPARE(fixture.script().messages().size(), 1);
        // startsWith is used because a message can carry more text after it, as the problem-part
        // line in validationNamesThePart shows.
        QVERIFY2(fixture.script().messages().first().startsWith(message), qPrintable(fixture.script().messages().first()));
        QCOMPARE(TestSupport::readAll(fixture.projectFolder() + Chapter2), before);
        QVERIFY(window.dEdit->isChanged());
        QCOMPARE(topic->text(), QStringLiteral("Creating an Account"));
        // A refused save keeps the old stamp both on the topic and in status panel 3.
        QCOMPARE(window.CurrentTopic.Stamp(), QStringLiteral("5/15/2025 10:03:55 AM"));
        QCOMPARE(fixture.statusText(3), QStringLiteral("5/15/2025 10:03:55 AM"));
        QCOMPARE(ProjectFiles::workFiles(fixture.projectFolder()), QStringList());
    }

    // The validation message names the part of the page to rewrite, by its
    // kind and first words, not a place in the topic XML.
    void validationNamesThePart()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        fixture.press(fixture.node(QStringLiteral("topic4")));
        edit(window, [&](HtmlDocument &page) {
            HtmlNode *bold = page.createElement(QStringLiteral("B"));
            bold->appendChild(page.createTextNode(QStringLiteral("x")));
            heading(window)->appendChild(bold);
        });
        QVERIFY(!window.mnuSave_Click());
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Topic is not valid! Please rewrite or delete problem part.\r\n\r\n"
                                            "Problem part: bold text \"x\"")});
    }

    // The save question when another topic is clicked: Yes saves, a refused
    // save keeps the topic; No drops the edits; Cancel keeps them.
    void saveQuestionOnClick_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("saved");
        // Columns: the answer to the prompt, whether the save itself is refused, which topic ends
        // up shown, and whether the edited title reaches the file.
        QTest::newRow("Yes") << int(Dialogs::Yes) << false << "topic5" << true;
        QTest::newRow("Yes, save refused") << int(Dialogs::Yes) << true << "topic4" << false;
        QTest::newRow("No") << int(Dialogs::No) << false << "topic5" << false;
        QTest::newRow("Cancel") << int(Dialogs::Cancel) << false << "topic4" << false;
    }
    void saveQuestionOnClick()
    {
        QFETCH(int, answer);
        QFETCH(bool, refused);
        QFETCH(QString, shown);
        QFETCH(bool, saved);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.show();
        fixture.press(fixture.node(QStringLiteral("topic4")));
        // The title A < B contains a markup character, so the save is refused, as in the markup
        // row of refusedSaves.
        setTitle(window, refused ? QStringLiteral("A < B") : QStringLiteral("Opening an Account"));
        // The answer is queued before the press, so that the script can give it to the prompt that
        // the press raises.
        fixture.script().answer(answer);
        fixture.press(fixture.node(QStringLiteral("topic5")));
        // The prompt names the title as stored, not the edited heading.
        QCOMPARE(fixture.script().messages().first(), question(QStringLiteral("Creating an Account")));
        QCOMPARE(window.CurrentTopic.ID(), shown);
        QCOMPARE(fixture.tree()->currentItem(), fixture.node(shown));
        QCOMPARE(fixture.storedTopic(Chapter2, QStringLiteral("topic4")).contains(QLatin1String("Opening an Account")),
                 saved);
        // Whenever topic4 stays shown, whether after Cancel or a refused save, its edits must
        // still be pending.
        if (shown == QLatin1String("topic4"))
            QVERIFY(window.dEdit->isChanged());
        QCOMPARE(fixture.treeDump(), fixture.treeDumpFromDisk());
    }
};

// QTEST_MAIN supplies main() and runs the slots, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_maintopics)
#include "tst_maintopics.moc"
