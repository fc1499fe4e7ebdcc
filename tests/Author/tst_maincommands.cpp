/*
 * Checks the commands of Author's main window through a MainWindowFixture: the captions and
 * shortcuts of menu items, the order of menus and toolbars, which commands each enabling set turns
 * on, and the ShortcutKeys table along with the key routing it drives in the tree and the editor.
 * Tests that only inspect the window share one fixture, which startShared starts on first need and
 * cleanupTestCase drops. Tests that change state or send keys build their own fixture.
 * enablingSets replays a script of steps, then compares the snapshot from available() against sums
 * of the set strings below.
 */
#include "Author/ShortcutKeys.h"
#include "common/RecordingHelpViewer.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/ui/TreeView.h"
#include "store/mCommon.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

using author::ShortcutKeys;
using Command = ShortcutKeys::Command;

namespace {

// Every command the enabling sets switch, and the ones they never touch.
const QStringList Items{
    QStringLiteral("mnuNew"),         QStringLiteral("mnuOpen"),       QStringLiteral("mnuSave"),
    QStringLiteral("mnuExit"),        QStringLiteral("mnuUndo"),       QStringLiteral("mnuRedo"),
    QStringLiteral("mnuCopy"),        QStringLiteral("mnuPaste"),      QStringLiteral("mnuCut"),
    QStringLiteral("mnuFind"),        QStringLiteral("mnuSpelling"),   QStringLiteral("mnuSynonyms"),
    QStringLiteral("mnuAntonyms"),    QStringLiteral("mnuVerify"),     QStringLiteral("mnuOutput"),
    QStringLiteral("mnuBackup"),      QStringLiteral("mnuExportImport"), QStringLiteral("mnuExport"),
    QStringLiteral("mnuImport"),      QStringLiteral("mnuUnlock"),     QStringLiteral("mnuNewLanguage"),
    QStringLiteral("mnuContextHelp"), QStringLiteral("mnuOptions"),    QStringLiteral("mnuContents"),
    QStringLiteral("mnuAbout"),
};
// Object names of the tlbCommon buttons in toolbar order; both available() and toolbars_data use
// this list.
const QStringList CommonKeys{QStringLiteral("New"),  QStringLiteral("Open"),  QStringLiteral("Save"),
                             QStringLiteral("Undo"), QStringLiteral("Redo"),  QStringLiteral("Copy"),
                             QStringLiteral("Paste"), QStringLiteral("Cut"),  QStringLiteral("Find")};

// Builds a snapshot with three parts: each Items name the fixture reports as available, "tlb:"
// plus the key of each enabled common button, and one count entry for the element buttons. With
// three element buttons enabled the count entry is "tlbElements:3". With none enabled there is no
// entry. No expected string holds a tlbElements entry, so any enabled element button makes the
// comparison fail.
QStringList available(const MainWindowFixture &fixture)
{
    QStringList names;
    for (const QString &name : Items)
        if (fixture.available(name))
            names << name;
    for (const QString &key : CommonKeys)
        if (fixture.button(QStringLiteral("tlbCommon"), key)->isEnabled())
            names << QStringLiteral("tlb:") + key;
    // isEnabled() adds as 0 or 1, so this counts the enabled buttons.
    int elements = 0;
    for (QAction *button : fixture.toolBar(QStringLiteral("tlbElements"))->actions())
        elements += button->isEnabled();
    if (elements)
        names << QStringLiteral("tlbElements:%1").arg(elements);
    return names;
}

// Empty parts are dropped, so the trailing blanks of the set strings and an empty sets string give
// no names; "" yields an empty list.
QStringList names(const QString &list)
{
    return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Texts with blanks, separated by "|".
QStringList items(const char *list)
{
    // Splitting on "|" keeps names with blanks, such as "Save Topic", whole.
    return QString::fromUtf8(list).split(QLatin1Char('|'));
}

// Each set string ends in a blank so that sums keep names apart: without it, Always + Project
// would join "tlb:Open" and "mnuVerify" into one name.
const QString Always = QStringLiteral("mnuNew mnuOpen mnuExit mnuOptions mnuContents mnuAbout tlb:New tlb:Open ");
// Commands present whenever a project is open, locked or not.
const QString Project = QStringLiteral("mnuVerify mnuOutput mnuBackup mnuExportImport ");
// Unlocked and Locked never appear in the same expected row; which one appears follows the
// fixture's lock state.
const QString Unlocked = QStringLiteral("mnuExport mnuNewLanguage mnuContextHelp ");
const QString Locked = QStringLiteral("mnuImport mnuUnlock ");
// Undo, Redo and the element buttons follow the page: one just shown has
// nothing to undo and no caret.
// Save waits for a change: a topic just shown has none.
const QString Editing = QStringLiteral(
    "mnuCopy mnuPaste mnuCut mnuFind mnuSpelling mnuSynonyms mnuAntonyms "
    "tlb:Copy tlb:Paste tlb:Cut tlb:Find ");
// A read-only topic still allows Copy and Find, but not Paste, Cut or the word tools.
const QString Browsing = QStringLiteral("mnuCopy mnuFind tlb:Copy tlb:Find ");

} // namespace

// Menus, toolbars, the enabling sets and the keyboard handler of Author's main window.
class tst_maincommands : public QObject
{
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths locations to test directories, so runs do not touch the
    // user's own settings.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        // Paste is on where editing is while the clipboard holds something.
        QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        // Each row holds name, caption and shortcut text. An empty shortcut means the item must
        // have none, because an empty key sequence prints as "". Captions are compared exactly,
        // including the trailing blanks of "S&ynonyms    ".
        const QList<std::array<const char *, 3>> rows{
            {"mnuFile", "&File", ""}, {"mnuNew", "&New", ""}, {"mnuOpen", "&Open", "Ctrl+O"},
            {"mnuSave", "Save", "Ctrl+S"}, {"mnuExit", "&Exit", ""}, {"mnuEdit", "&Edit", ""},
            {"mnuUndo", "&Undo", "Ctrl+Z"}, {"mnuRedo", "&Redo", "Ctrl+Y"}, {"mnuCopy", "&Copy", "Ctrl+C"},
            {"mnuPaste", "&Paste", "Ctrl+V"}, {"mnuCut", "&Cut", "Ctrl+X"}, {"mnuFind", "&Find", "Ctrl+F"},
            {"mnuSpelling", "&Spelling", "F7"}, {"mnuSynonyms", "S&ynonyms    ", "F8"},
            {"mnuAntonyms", "&Antonyms", "F9"}, {"mnuToolS", "&Tools", ""}, {"mnuVerify", "&Verify", ""},
            {"mnuOutput", "&Create Output", ""}, {"mnuBackup", "&Backup Project", ""},
            {"mnuExportImport", "&Export / Import", ""}, {"mnuExport", "&Export Project", ""},
            {"mnuImport", "&Import Language", ""}, {"mnuUnlock", "&Unlock Project", ""},
            {"mnuNewLanguage", "&Add New Language", ""}, {"mnuContextHelp", "&Context Help ID", ""},
            {"mnuOptions", "&Settings", ""}, {"mnuHelp", "&Help", ""}, {"mnuContents", "&Contents", ""},
            {"mnuAbout", "&About", ""}, {"mnuTopic", "&Topic", ""},
            {"mnuInsertTopicBefore", "Insert Topic &Before", ""}, {"mnuInsertTopicAfter", "Insert Topic &After", ""},
            {"mnuDeleteTopic", "&Delete Topic", ""}, {"mnuComplete", "&Lock", ""}, {"mnuIndex", "&Index", ""},
            {"mnuChapter", "&Chapter", ""}, {"mnuInsertChapterBefore", "Insert Chapter &Before", ""},
            {"mnuInsertChapterAfter", "Insert Chapter &After", ""}, {"mnuInsertChapter", "Insert &Chapter", ""},
            {"mnuInsertTopic", "Insert &Topic", ""}, {"mnuDeleteChapter", "&Delete Chapter", ""},
            {"mnuChapterProperties", "&Properties", ""}, {"mnuBook", "&Book", ""},
            {"mnuInsertBook", "&Insert Book", ""}, {"mnuInsertChapterToBook", "Insert &Chapter", ""},
            {"mnuDeleteBook", "&Delete Book", ""}, {"mnuBookProperties", "&Properties", ""},
            {"mnuLockedBook", "&Book", ""}, {"mnuUnlockProject", "&Unlock Project", ""},
        };
        // The object name serves as the row tag.
        for (const auto &row : rows)
            QTest::newRow(row[0]) << row[0] << row[1] << row[2];
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        // Whichever inspecting test runs first starts the shared fixture; later ones reuse it.
        if (!m_fixture)
            startShared();
        QAction *item = m_fixture->item(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        // toString() uses the portable format, so the expected text reads "Ctrl+O" on every
        // platform.
        QCOMPARE(item->shortcut().toString(), shortcut);
    }

    void menuOrder_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("items");
        QTest::newRow("menu bar") << "menuBar" << "mnuFile mnuEdit mnuToolS mnuHelp";
        QTest::newRow("File") << "mnuFile" << "mnuNew mnuOpen mnuSave mnuSep1 mnuExit";
        QTest::newRow("Edit") << "mnuEdit"
                              << "mnuUndo mnuRedo mnuSep2 mnuCopy mnuPaste mnuCut mnuSep3 mnuFind mnuEditSep3 "
                                 "mnuSpelling mnuSynonyms mnuAntonyms";
        QTest::newRow("Tools") << "mnuToolS"
                               << "mnuVerify mnuOutput mnuToolSep3 mnuBackup mnuExportImport mnuToolsSep "
                                  "mnuNewLanguage mnuContextHelp mnuToolsSep2 mnuOptions";
        QTest::newRow("Export / Import") << "mnuExportImport" << "mnuExport mnuImport mnuUnlock";
        QTest::newRow("Help") << "mnuHelp" << "mnuContents mnuHelpSep mnuAbout";
        QTest::newRow("Topic") << "mnuTopic"
                               << "mnuInsertTopicBefore mnuInsertTopicAfter mnuTopicSeparator mnuDeleteTopic "
                                  "mnuTopicSeparator2 mnuComplete mnuTopicSeparator3 mnuIndex";
        QTest::newRow("Chapter") << "mnuChapter"
                                 << "mnuInsertChapterBefore mnuInsertChapterAfter mnuChapterSeparator1 "
                                    "mnuInsertChapter mnuInsertTopic mnuChapterSeparator2 mnuDeleteChapter "
                                    "mnuChapterSeparator3 mnuChapterProperties";
        QTest::newRow("Book") << "mnuBook"
                              << "mnuInsertBook mnuInsertChapterToBook mnuBookSeparator mnuDeleteBook "
                                 "mnuBookSeparator2 mnuBookProperties";
        QTest::newRow("locked Book") << "mnuLockedBook" << "mnuUnlockProject";
    }
    void menuOrder()
    {
        QFETCH(QString, menu);
        QFETCH(QString, items);
        if (!m_fixture)
            startShared();
        QStringList shown;
        // An action that opens a submenu is listed under its menu's object name, which is how
        // "mnuExportImport" appears inside the Tools row.
        for (QAction *item : m_fixture->window().findChild<QWidget *>(menu)->actions())
            shown << (item->menu() ? item->menu()->objectName() : item->objectName());
        // The second loop also ties each name to its kind: an action counts as a separator exactly
        // when its name contains "Sep".
        QCOMPARE(shown, names(items));
        // Separators are items of their own name.
        for (QAction *item : m_fixture->window().findChild<QWidget *>(menu)->actions())
            QCOMPARE(item->isSeparator(), item->objectName().contains(QStringLiteral("Sep")));
    }

    void toolbars_data()
    {
        QTest::addColumn<QString>("toolBar");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("toolTips");
        QTest::newRow("common") << "tlbCommon" << CommonKeys
                                << items("New|Open|Save Topic|Undo|Redo|Copy|Paste|Cut|Find");
        // Element tooltips differ from the object names ("ParaHeader" shows "Paragraph Header",
        // "Sign" shows "Bold"), so keys and tooltips are checked as separate lists.
        QTest::newRow("elements")
            << "tlbElements"
            << items("Topic Title|Paragraph|ParaHeader|Note|Sign|Bulleted List|Ordered List|Link|Anchor|Image|"
                     "Printed Output|Online Output|Table")
            << items("Topic Title|Paragraph|Paragraph Header|Note|Bold|Bulleted List|Numbered List|Link|Anchor|"
                     "Image|Printed Output|Online Output|Table");
        // Table buttons use the same text for the object name and the tooltip, so one list serves
        // both columns.
        const QStringList table = items("Align Left|Align Center|Align Right|Insert Row|Delete Row|Insert Column|"
                                        "Delete Column");
        QTest::newRow("table") << "tlbAlign" << table << table;
    }
    void toolbars()
    {
        QFETCH(QString, toolBar);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, toolTips);
        if (!m_fixture)
            startShared();
        QStringList shownKeys;
        QStringList shownTips;
        for (QAction *button : m_fixture->toolBar(toolBar)->actions()) {
            shownKeys << button->objectName();
            shownTips << button->toolTip();
        }
        QCOMPARE(shownKeys, keys);
        QCOMPARE(shownTips, toolTips);
    }

    // The sets column lists steps in order: "open" opens the fixture project, "New" clicks New,
    // and any other word calls the frmMain enabling method of that name.
    void enablingSets_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("sets");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no project") << false << "" << Always;
        QTest::newRow("project open") << false << "open" << Always + Project + Unlocked;
        QTest::newRow("locked project open") << true << "open" << Always + Project + Locked;
        QTest::newRow("editable topic") << false << "open EnableEditing" << Always + Project + Unlocked + Editing;
        QTest::newRow("read-only topic") << false << "open DisableEditing EnableBrowsing"
                                         << Always + Project + Unlocked + Browsing;
        QTest::newRow("topic locked by the toggle")
            << false << "open DisableEditing EnableBrowsing EnableSave" << Always + Project + Unlocked + Browsing;
        // In a locked project, EnableEditing followed by DisableEditing, EnableBrowsing and
        // EnableSave ends with only Browsing added, and neither Save nor Editing appears.
        QTest::newRow("topic of a locked project")
            << true << "open EnableEditing DisableEditing EnableBrowsing EnableSave" << Always + Project + Locked + Browsing;
        // The lock keeps EnableEditing from adding anything.
        QTest::newRow("locked project: editing stays off") << true << "open EnableEditing" << Always + Project + Locked;
        // A new open shows no topic: nothing to edit.
        QTest::newRow("an open switches editing off") << false << "open EnableEditing open" << Always + Project + Unlocked;
        // After New, only the Always commands remain, the same as with no project.
        QTest::newRow("New switches all off") << false << "open EnableEditing New" << Always;
        QTest::newRow("DisableAll") << false << "open EnableEditing DisableAll" << Always;
    }
    void enablingSets()
    {
        QFETCH(bool, locked);
        QFETCH(QString, sets);
        QFETCH(QString, expected);
        // Each row gets a fresh fixture because the steps change window state. The lock is applied
        // before start() so the window first sees a locked project.
        MainWindowFixture fixture;
        if (locked)
            fixture.lockProject(QStringLiteral("l1"), QStringLiteral("now"), QStringLiteral("test"));
        author::frmMain &window = fixture.start();
        for (const QString &set : names(sets)) {
            if (set == QStringLiteral("open")) {
                // Queues the answer Yes for a question dialog that the open step goes through.
                fixture.script().answer(Dialogs::Yes);
                window.OpenProject(fixture.projectFile());
            } else if (set == QStringLiteral("New")) {
                window.mnuNew_Click();
            } else {
                // Maps step names to member function pointers. Any step other than "open" and
                // "New" must be a key here.
                const QHash<QString, void (author::frmMain::*)()> enablingSets{
                    {QStringLiteral("EnableEditing"), &author::frmMain::EnableEditing},
                    {QStringLiteral("DisableEditing"), &author::frmMain::DisableEditing},
                    {QStringLiteral("EnableBrowsing"), &author::frmMain::EnableBrowsing},
                    {QStringLiteral("EnableSave"), &author::frmMain::EnableSave},
                    {QStringLiteral("DisableAll"), &author::frmMain::DisableAll},
                };
                (window.*enablingSets.value(set))();
            }
        }
        QStringList shown = available(fixture);
        QStringList wanted = names(expected);
        // The order of the snapshot follows Items and the toolbars, not the expected strings, so
        // both lists are sorted before comparing.
        shown.sort();
        wanted.sort();
        QCOMPARE(shown, wanted);
    }

    // Each row gives a key, its modifiers, the command ShortcutKeys should pick, and whether the
    // key is withheld from the widget. Rows show that Ctrl with a listed letter maps to a command,
    // while Ctrl with Q, arrows, Home, digits, F7 or keypad digits is withheld with no command.
    // Adding Shift or Alt to Ctrl, or pressing no Ctrl at all, lets the key pass.
    void keyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withheld");
        // Kept as an int so it can be combined with other modifier flags into the int column.
        const int ctrl = Qt::ControlModifier;
        const QList<std::tuple<const char *, int, int, Command, bool>> rows{
            {"Ctrl+A passes", Qt::Key_A, ctrl, Command::None, false},
            {"Ctrl+B", Qt::Key_B, ctrl, Command::Bold, true},
            {"Ctrl+C", Qt::Key_C, ctrl, Command::Copy, true},
            {"Ctrl+F", Qt::Key_F, ctrl, Command::Find, true},
            {"Ctrl+O", Qt::Key_O, ctrl, Command::Open, true},
            {"Ctrl+S", Qt::Key_S, ctrl, Command::Save, true},
            {"Ctrl+V", Qt::Key_V, ctrl, Command::Paste, true},
            {"Ctrl+X", Qt::Key_X, ctrl, Command::Cut, true},
            {"Ctrl+Y", Qt::Key_Y, ctrl, Command::Redo, true},
            {"Ctrl+Z", Qt::Key_Z, ctrl, Command::Undo, true},
            {"Ctrl+Q withheld", Qt::Key_Q, ctrl, Command::None, true},
            {"Ctrl+Left withheld", Qt::Key_Left, ctrl, Command::None, true},
            {"Ctrl+Home withheld", Qt::Key_Home, ctrl, Command::None, true},
            {"Ctrl+1 withheld", Qt::Key_1, ctrl, Command::None, true},
            {"Ctrl+F7 withheld", Qt::Key_F7, ctrl, Command::None, true},
            {"Ctrl+keypad 1 withheld", Qt::Key_1, ctrl | Qt::KeypadModifier, Command::None, true},
            {"Ctrl+Shift+Left passes", Qt::Key_Left, ctrl | Qt::ShiftModifier, Command::None, false},
            {"Ctrl+Shift+S passes", Qt::Key_S, ctrl | Qt::ShiftModifier, Command::None, false},
            {"Ctrl+Alt+C passes", Qt::Key_C, ctrl | Qt::AltModifier, Command::None, false},
            {"F1 is the help key's", Qt::Key_F1, 0, Command::None, false},
            {"F7 passes", Qt::Key_F7, 0, Command::None, false},
            {"a letter passes", Qt::Key_S, 0, Command::None, false},
            {"Alt+S passes", Qt::Key_S, int(Qt::AltModifier), Command::None, false},
        };
        // The command is stored as an int, to match how keyTable compares it.
        for (const auto &[name, key, modifiers, command, withheld] : rows)
            QTest::newRow(name) << key << modifiers << int(command) << withheld;
    }
    void keyTable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        QFETCH(bool, withheld);
        // decide works on the key and modifiers alone; no window is needed.
        const ShortcutKeys::Decision decision = ShortcutKeys::decide(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(int(decision.command), command);
        QCOMPARE(decision.withheld, withheld);
    }

    // A key runs its command once, ahead of the menu's shortcut, in the tree and in the editor.
    void keyRunsItsCommandOnce_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("tree") << false;
        QTest::newRow("editor") << true;
    }
    // Ctrl+O must show exactly one OpenFile dialog while mnuOpen's triggered signal never fires,
    // so the handler runs Open in place of the menu shortcut. F1 must then open one help page and
    // show no further dialog.
    void keyRunsItsCommandOnce()
    {
        QFETCH(bool, editor);
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        // In the editor, keys are sent to dEdit's input target, the widget that receives them.
        QWidget *target = editor ? window.dEdit->inputTarget() : fixture.tree();
        activate(window, target);
        QSignalSpy openItem(fixture.item(QStringLiteral("mnuOpen")), &QAction::triggered);
        QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
        WAIT_COMPARE(fixture.script().shown().size(), 1, TestSupport::WaitLimit);
        QCOMPARE(fixture.script().shown().first().kind, ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(openItem.size(), 0);

        RecordingHelpViewer help;
        // RecordingHelpViewer stores each page that is requested, and the help file points at a
        // fixture.
        mCommon::SetHelpFile(TestSupport::fixture(QStringLiteral("help/author.chm")));
        QTest::keyClick(target, Qt::Key_F1);
        WAIT_COMPARE(help.pages.size(), 1, TestSupport::WaitLimit);
        // After the first page arrives, posted events are flushed and the count is checked again,
        // so a second, late request would be caught.
        TestSupport::handlePostedEvents();
        QCOMPARE(help.pages.size(), 1);
        QCOMPARE(fixture.script().shown().size(), 1);
    }

    // F7 to F9 reach their menu items; Ctrl+S runs the handler, not the item's shortcut.
    void menuShortcutsBehindTheHandler()
    {
        // EnableEditing turns on mnuSpelling, which is in the Editing set. F7 passes the handler
        // and triggers the item. Ctrl+S is withheld and run by the handler, so mnuSave's triggered
        // count stays 0.
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        window.EnableEditing();
        QWidget *tree = fixture.tree();
        activate(window, tree);
        QSignalSpy spelling(fixture.item(QStringLiteral("mnuSpelling")), &QAction::triggered);
        QSignalSpy save(fixture.item(QStringLiteral("mnuSave")), &QAction::triggered);
        QTest::keyClick(tree, Qt::Key_F7);
        QCOMPARE(spelling.size(), 1);
        QTest::keyClick(tree, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(save.size(), 0);
    }

    // Ctrl with a key that is not a letter is withheld from the tree; Ctrl+Shift passes.
    void ctrlKeysWithheldFromTheTree()
    {
        // Ctrl+Down is withheld, so the current item stays on the book. Ctrl+Shift+Down passes and
        // moves to the book's first child, which the fixture project provides. Plain Up moves
        // back, showing that keys without Ctrl move normally.
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        TreeView *tree = fixture.tree();
        activate(window, tree);
        QTreeWidgetItem *book = tree->topLevelItem(0);
        tree->setCurrentItem(book);
        QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(tree->currentItem(), book);
        QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tree->currentItem(), book->child(0));
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(tree->currentItem(), book);
    }

    void toolbarButtonsRunTheirCommands()
    {
        MainWindowFixture fixture;
        author::frmMain &window = fixture.start({fixture.projectFile()});
        // New closes the open project.
        fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("New"))->trigger();
        QVERIFY(!window.ProjectIsOpen());
        // Scripts the file dialog to pick the project file, so Open reopens it.
        fixture.script().chooseOpenFile(fixture.projectFile());
        fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Open"))->trigger();
        QVERIFY(window.ProjectIsOpen());
    }

    // Releases the shared fixture before the application shuts down.
    void cleanupTestCase() { m_fixture.reset(); }

private:
    // The shared fixture starts without a project; the inspecting tests only read object names,
    // texts and shortcuts.
    void startShared()
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_fixture->start();
    }

    // Key clicks reach a widget only when its window is active and it holds focus, so both are
    // awaited, within TestSupport::WaitLimit for the focus.
    static void activate(QWidget &window, QWidget *target)
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        target->setFocus();
        WAIT_VERIFY(target->hasFocus(), TestSupport::WaitLimit);
    }

    // Stays null until the first inspecting test calls startShared.
    std::unique_ptr<MainWindowFixture> m_fixture;
};

// QTEST_MAIN creates the application the widgets need. The moc include is required because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_maincommands)
#include "tst_maincommands.moc"
