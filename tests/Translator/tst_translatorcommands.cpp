/*
 * Drives Translator's main window through a TranslatorFixture, mostly started on the sample
 * project, and checks what key presses, mouse presses on the target tree and menu commands do. No
 * dialog is shown for real. Each test queues answers, chosen files, chosen pop-up items or form
 * callbacks on fixture.script() before the command that asks. Afterwards it reads the record of
 * what was shown, in the order shown. Many tests set window fields such as TopicDocument,
 * TopicChanged and StateChanged directly, through openTopic, to reach a state without going
 * through the file dialogs. Every test builds its own fixture, so no window or project state is
 * carried from one test to the next.
 */
#include "support/TranslatorFixture.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"

#include "common/RecordingHelpViewer.h"
#include "common/TestSupport.h"
#include "platform/fs/FileAttributes.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeView.h"
#include "platform/zip/ZipArchive.h"
#include "store/cConfigFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtTest>

namespace {

// The topic the tests open by hand: complete in the main language, not in German.
const QString Topic1 = QStringLiteral(
    "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"5/14/2025 4:18:09 PM\">Welcome to HomeLedger</title>"
    "<title lang=\"de\" state=\"uncomplete\" stamp=\"5/28/2025 11:02:51 AM\">Willkommen bei HomeLedger</title>"
    "<onelang lang=\"en\"/><onelang lang=\"de\"/></topic>");

} // namespace

// Translator's commands: clipboard and undo on the focused control, the keys
// of the target boxes, the pop-up menus of the target tree, Lock, the save
// question's answers, the Tools and Help dialogs.
class tst_translatorcommands : public QObject
{
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths' writable locations to test folders, so settings the program
    // writes while these tests run stay apart from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Ctrl+C, V, X, Z, Y and B in a target box run the window's commands,
    // once, before the box sees the key; other keys reach the box.
    void targetBoxKeys()
    {
        // Each fixture is a fresh window on the sample project, so the flags set here cannot leak
        // from another test.
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        TextBox *box = focusedBox(window, QStringLiteral("picOther"));
        QVERIFY(box);
        // The box is added to TargetControls and connected by hand, as the view's own target boxes
        // are, so the window treats it as a target box whose Ctrl keys it handles.
        window.View->TargetControls << box;
        window.ConnectTargetBox(box);
        // Cleared so the check after Ctrl+V proves that the paste itself set TopicChanged.
        window.TopicChanged = false;
        QApplication::clipboard()->setText(QStringLiteral("Konto"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("Konto"));
        QVERIFY(window.TopicChanged);
        // Ctrl+A selects all of "Konto", so Ctrl+X cuts the whole text and leaves the box empty.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString());
        // Undo brings the cut text back and redo cuts it again; if a key ran its command twice,
        // two undos would remove the paste as well and the box would end empty instead of holding
        // "Konto".
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QStringLiteral("Konto"));
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), QString());
        // Undoing the cut once more restores "Konto" so that Ctrl+A and Ctrl+C have text to copy;
        // the clipboard is cleared first, so the compare passes only if the copy wrote it.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Konto"));
        // Outside the boxes' keys nothing is caught: the menus' Ctrl+O still opens.
        fixture.script().chooseOpenFile(QString());
        QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fixture.script().shown().last().kind, ScriptedDialogs::Kind::OpenFile);
    }

    // The "Bold" button shows whether the selection is bold throughout.
    void boldButtonFollowsSelection()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        // The box needs no focus for this check, so it is made directly on the target frame
        // instead of through focusedBox.
        auto *box = new TextBox(window.findChild<QWidget *>(QStringLiteral("picOther")));
        window.View->TargetControls << box;
        window.ConnectTargetBox(box);
        // The box reads "Press OK here" with only "OK" bold: "Press " is 6 characters, so "OK"
        // spans positions 6 to 8.
        box->SetMarkedText(QStringLiteral("Press <BOLD_mark>OK</BOLD_mark> here"));
        QTextCursor cursor(box->document());
        cursor.setPosition(6);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        // Selecting 6 to 8 covers only bold text, so the Bold button must be checked.
        QVERIFY(fixture.button(QStringLiteral("Bold"))->isChecked());
        // Positions 4 to 8 also take in "s " before "OK", which is not bold, so the button must go
        // off.
        cursor.setPosition(4);
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        QVERIFY(!fixture.button(QStringLiteral("Bold"))->isChecked());
    }

    // The clipboard commands of the menu act on the focused control, a source box too.
    void copyFromFocusedControl()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        // The copy must come from the focused source box on picEnglish, even though it is locked
        // and so not editable.
        TextBox *source = focusedBox(window, QStringLiteral("picEnglish"));
        QVERIFY(source);
        source->SetMarkedText(QStringLiteral("Account"));
        source->SetLocked(true);
        source->selectAll();
        QApplication::clipboard()->clear();
        // EnableBrowsing puts the commands in the state of a locked topic, where mnuCopy stays on
        // while the editing commands are off.
        window.EnableBrowsing();
        fixture.item(QStringLiteral("mnuCopy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Account"));
    }

    // A press on the target tree remembers the node under the pointer; the
    // right button shows the pop-up of its kind.
    void popupMenus()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        // The window must be shown and exposed before visualItemRect gives a point a mouse press
        // can hit.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tab 1 of tabBook holds the target tree trvOther.
        fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
        TreeView *tree = fixture.tree(QStringLiteral("trvOther"));
        // The first top-level node is the book; chapter2 is the chapter that holds subchapter
        // sub1.
        TreeNode *book = tree->topLevelNodes().first();
        TreeNode *chapter = tree->node(QStringLiteral("chapter2"));

        // A left press only remembers the node in PopupNode; no pop-up is shown, so the record
        // stays empty.
        press(*tree, chapter, Qt::LeftButton);
        QVERIFY(window.PopupNode == chapter);
        QVERIFY(fixture.script().shown().isEmpty());

        // The queued item is used by the next pop-up shown, here the book's mnuBook, whose
        // Properties item opens the title form.
        fixture.script().choosePopupItem(QStringLiteral("mnuBookProperties"));
        press(*tree, book, Qt::RightButton);
        QVERIFY(window.PopupNode == book);
        QVERIFY(tree->selectedNode() == book);
        // The item chosen shows the title dialog, closed unanswered.
        const QList<ScriptedDialogs::Shown> &popupAndForm = fixture.script().shown();
        QCOMPARE(popupAndForm.size(), 2);
        QCOMPARE(popupAndForm[0].kind, ScriptedDialogs::Kind::Popup);
        QCOMPARE(popupAndForm[0].text, QStringLiteral("mnuBook"));
        QCOMPARE(popupAndForm[1].kind, ScriptedDialogs::Kind::Form);
        QCOMPARE(popupAndForm[1].text, QStringLiteral("translator::frmTitle"));
        // A pending count of 0 shows the queued pop-up item was used up by this press.
        QCOMPARE(fixture.script().pending(), 0);

        press(*tree, chapter, Qt::RightButton);
        QCOMPARE(fixture.script().shown().last().text, QStringLiteral("mnuChapter"));
        // sub1 sits inside chapter2 and gets a row to press only once chapter2 is expanded; a
        // subchapter shares the chapter pop-up, mnuChapter.
        chapter->setExpanded(true);
        TreeNode *subchapter = tree->node(QStringLiteral("sub1"));
        press(*tree, subchapter, Qt::RightButton);
        QCOMPARE(fixture.script().shown().last().text, QStringLiteral("mnuChapter"));
        QVERIFY(tree->selectedNode() == subchapter);

        // Below the last node: nothing, and the node pressed before stays.
        const int shown = int(fixture.script().shown().size());
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, QPoint(5, tree->viewport()->height() - 2));
        QCOMPARE(fixture.script().shown().size(), shown);
        QVERIFY(window.PopupNode == subchapter);

        // The pressed topic opens; in the main language it cannot be locked.
        fixture.script().choosePopupItem(QStringLiteral("mnuComplete"));
        press(*tree, tree->node(QStringLiteral("topic4")), Qt::RightButton);
        QCOMPARE(fixture.script().shown().last().text, QStringLiteral("mnuTopic"));
        // GetTopicID shows the right press opened topic4 and did not only select it.
        QCOMPARE(window.GetTopicID(), QStringLiteral("topic4"));
        QVERIFY(!fixture.item(QStringLiteral("mnuComplete"))->isEnabled());
        QVERIFY(fixture.item(QStringLiteral("mnuTopicProperties"))->isEnabled());
        // The disabled item cannot be chosen.
        QCOMPARE(fixture.script().unanswered().last(), QStringLiteral("mnuComplete"));
        QVERIFY(!window.StateChanged);
    }

    // Each row gives a target language, the state written into Topic1's en title (mainState) and
    // its de title (targetState), and the expected enabled and checked state of Lock (mnuComplete)
    // and whether mnuTopicProperties is on.
    void topicMenuItems_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("mainState");
        QTest::addColumn<QString>("targetState");
        QTest::addColumn<bool>("lockEnabled");
        QTest::addColumn<bool>("lockChecked");
        QTest::addColumn<bool>("propertiesEnabled");
        const QString complete = QStringLiteral("complete");
        const QString uncomplete = QStringLiteral("uncomplete");
        // Main title complete and German title open: Lock is on and unchecked, and the topic's
        // properties can be edited.
        QTest::newRow("German, open") << QStringLiteral("German (de)") << complete << uncomplete << true << false << true;
        // A German title already complete shows Lock checked and turns the properties off.
        QTest::newRow("German, locked") << QStringLiteral("German (de)") << complete << complete << true << true << false;
        // With English as the target, the topic is in the main language, so Lock is off whatever
        // the state.
        QTest::newRow("main language") << QStringLiteral("English (en)") << complete << complete << false << true << false;
        // An incomplete main title keeps Lock off even though the German title is open.
        QTest::newRow("main not complete") << QStringLiteral("German (de)") << uncomplete << uncomplete << false << false
                                           << true;
    }

    // The Topic pop-up's items follow the open topic's state in the target
    // language and its completeness in the main language.
    void topicMenuItems()
    {
        QFETCH(QString, target);
        QFETCH(QString, mainState);
        QFETCH(QString, targetState);
        QFETCH(bool, lockEnabled);
        QFETCH(bool, lockChecked);
        QFETCH(bool, propertiesEnabled);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        fixture.chooseTargetLanguage(target);
        // The order of the replacements matters: after the first, a mainState of "uncomplete"
        // makes the en title match the second replacement too, so both titles take targetState;
        // the one row with that mainState also has an "uncomplete" targetState, so its result is
        // the same.
        openTopic(window, QString(Topic1).replace(QStringLiteral("state=\"complete\""), QStringLiteral("state=\"") + mainState + QLatin1Char('"'))
                              .replace(QStringLiteral("state=\"uncomplete\""), QStringLiteral("state=\"") + targetState + QLatin1Char('"')));
        // Image 6 is the image of an unlocked topic (see lockAndUnlock), so the source tree's node
        // agrees with the incomplete main title.
        if (mainState != QLatin1String("complete"))
            fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic1"))->setImage(6);
        // SetTopicMenu is run by hand after the topic is loaded, so the menu reflects the document
        // just set.
        window.SetTopicMenu();
        QCOMPARE(fixture.item(QStringLiteral("mnuComplete"))->isEnabled(), lockEnabled);
        QCOMPARE(fixture.item(QStringLiteral("mnuComplete"))->isChecked(), lockChecked);
        QCOMPARE(fixture.item(QStringLiteral("mnuTopicProperties"))->isEnabled(), propertiesEnabled);
    }

    // Lock marks the open topic complete in the target language, in its
    // document and its node, and switches editing off but for Copy, Find and
    // Save; Lock again undoes it, and the topic counts as unchanged.
    void lockAndUnlock()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
        openTopic(window, Topic1);
        TreeNode *node = fixture.tree(QStringLiteral("trvOther"))->node(QStringLiteral("topic1"));
        // Image 6 marks the node as an unlocked topic; Lock turns it into 4 with selected image 5,
        // and Unlock back into 6 and 7.
        node->setImage(6);
        // EnableEditing gives the editing state that Lock is expected to turn off.
        window.EnableEditing();

        // The trigger locks the German title of the open topic, so GetTopicState must read
        // "complete".
        fixture.item(QStringLiteral("mnuComplete"))->trigger();
        QVERIFY(window.StateChanged);
        QCOMPARE(window.GetTopicState(), QStringLiteral("complete"));
        QCOMPARE(window.TopicTitle(QStringLiteral("en")).getAttribute(QStringLiteral("state")), QStringLiteral("complete"));
        QCOMPARE(node->Image(), 4);
        QCOMPARE(node->SelectedImage(), 5);
        QVERIFY(fixture.item(QStringLiteral("mnuComplete"))->isChecked());
        // Save stays on after Lock because StateChanged is set, while Paste and Bold go off with
        // editing.
        QVERIFY(fixture.item(QStringLiteral("mnuSave"))->isEnabled());
        QVERIFY(fixture.item(QStringLiteral("mnuCopy"))->isEnabled());
        QVERIFY(!fixture.item(QStringLiteral("mnuPaste"))->isEnabled());
        QVERIFY(!fixture.button(QStringLiteral("Bold"))->isEnabled());
        // Status field 2 shows "locked"; field 1 shows the topic's path in the target language
        // with the language code.
        QCOMPARE(fixture.statusText(2), QStringLiteral("locked"));
        QCOMPARE(fixture.statusText(1),
                 QStringLiteral("HomeLedger-Hilfe\\Erste Schritte\\Willkommen bei HomeLedger (de)"));

        fixture.item(QStringLiteral("mnuComplete"))->trigger();
        // Locking and then unlocking cancel out, so StateChanged is false again.
        QVERIFY(!window.StateChanged);
        QCOMPARE(window.GetTopicState(), QStringLiteral("uncomplete"));
        QCOMPARE(node->Image(), 6);
        QCOMPARE(node->SelectedImage(), 7);
        QVERIFY(fixture.item(QStringLiteral("mnuPaste"))->isEnabled());
        QCOMPARE(fixture.statusText(2), QString());
        // Once unlocked, field 3 shows the de title's stamp from Topic1 again.
        QCOMPARE(fixture.statusText(3), QStringLiteral("5/28/2025 11:02:51 AM"));
    }

    // Each answer to the save question with whether ConfirmSaveTopic must report cancelled; only
    // Cancel does.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Cancel") << int(Dialogs::Cancel) << true;
        QTest::newRow("Yes") << int(Dialogs::Yes) << false;
        QTest::newRow("No") << int(Dialogs::No) << false;
    }

    // The question names the topic and the language; No puts the nodes back
    // as they were before Lock and the title change.
    void saveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, cancel);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        fixture.tabs(QStringLiteral("tabBook"))->setCurrentIndex(1);
        openTopic(window, Topic1);
        TreeNode *node = fixture.tree(QStringLiteral("trvOther"))->node(QStringLiteral("topic1"));
        node->setImage(6);
        // Lock changes the state; TitleBeforeChange and the new node text make a renamed title, so
        // the question has two changes that No must put back.
        fixture.item(QStringLiteral("mnuComplete"))->trigger();
        window.TitleBeforeChange = node->text();
        node->setText(QStringLiteral("Willkommen"));
        QString language;
        bool cancelled = false;
        fixture.script().answer(answer);
        // ConfirmSaveTopic fills language with the code of the language the topic was edited in
        // and cancelled with whether the answer was Cancel.
        window.ConfirmSaveTopic(language, cancelled);
        QCOMPARE(language, QStringLiteral("de"));
        // The question names the de title from the topic document, not the node's changed text.
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Topic \"Willkommen bei HomeLedger\" (de) has been changed. Save?")});
        // The question is a Yes/No/Cancel box with the exclamation icon.
        QCOMPARE(fixture.script().shown().last().style, int(Dialogs::YesNoCancel | Dialogs::Exclamation));
        QCOMPARE(cancelled, cancel);
        // Saved, the topic counts as unchanged.
        QCOMPARE(window.StateChanged, answer != Dialogs::Yes);
        // No restores TitleBeforeChange and image 6; Yes and Cancel keep the new text and the
        // locked image 4.
        QCOMPARE(node->text(), answer == Dialogs::No ? QStringLiteral("Willkommen bei HomeLedger") : QStringLiteral("Willkommen"));
        QCOMPARE(node->Image(), answer == Dialogs::No ? 6 : 4);
        // The source tree keeps its title: German is not the main language.
        QCOMPARE(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic1"))->text(),
                 QStringLiteral("Welcome to HomeLedger"));
    }

    // Each answer with the target language code that must be current afterwards: Cancel keeps en,
    // No goes on to de.
    void languageChangeAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("target");
        QTest::newRow("Cancel puts the language back") << int(Dialogs::Cancel) << QStringLiteral("en");
        QTest::newRow("No changes it") << int(Dialogs::No) << QStringLiteral("de");
    }

    // Another target language asks about the language the topic was edited
    // in; Cancel shows that language again and asks nothing more.
    void languageChangeAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, target);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        // The topic is edited while English is the target, so the question raised by the switch
        // must name (en).
        fixture.chooseTargetLanguage(QStringLiteral("English (en)"));
        openTopic(window, Topic1);
        window.TopicChanged = true;
        fixture.script().answer(answer);
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        // settle lets the deferred language change run before the checks read its result.
        fixture.settle();
        QCOMPARE(fixture.script().messages(),
                 QStringList{QStringLiteral("Topic \"Welcome to HomeLedger\" (en) has been changed. Save?")});
        // The target language, its code and the target tab's caption must all agree, with English
        // on Cancel and German on No.
        QCOMPARE(window.TargetLanguage, target);
        QCOMPARE(window.GetTargetLang(), target);
        QCOMPARE(fixture.tabs(QStringLiteral("tabOther"))->tabText(0),
                 target == QLatin1String("en") ? QStringLiteral("English") : QStringLiteral("German"));
    }

    // An unchanged topic, and no topic, are left without a question.
    void noQuestionWithoutChange()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        QString language;
        // cancel starts true so that the checks prove ConfirmSaveTopic wrote false.
        bool cancel = true;
        // With no topic open, TopicChanged alone must not raise the question.
        window.TopicChanged = true;
        window.ConfirmSaveTopic(language, cancel);
        QVERIFY(!cancel);
        // openTopic clears TopicChanged, so the second call finds an open but unchanged topic.
        openTopic(window, Topic1);
        window.ConfirmSaveTopic(language, cancel);
        QVERIFY(!cancel);
        QVERIFY(fixture.script().messages().isEmpty());
        // No question was asked, so language is never filled in.
        QVERIFY(language.isEmpty());
    }

    // A cancelled save question keeps the window, the project and the marker.
    void closeCancelled()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        window.show();
        openTopic(window, Topic1);
        window.TopicChanged = true;
        fixture.script().answer(Dialogs::Cancel);
        // close() returns false because the close was refused; the project file stays read-only,
        // which is the in-use marker an open sets.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(window.ProjectIsOpen());
        QVERIFY(FileAttributes::isReadOnly(fixture.projectFile()));
        QVERIFY(window.TopicChanged);
    }

    // Settings: the shared dialog over "conf_trans.xml"; About: the same box as Author's.
    void toolsAndHelpDialogs()
    {
        TranslatorFixture fixture;
        // start() opens no project: Settings, About and Contents are among the commands on without
        // one.
        translator::frmMain &window = fixture.start();
        cConfigFile settings;
        QVERIFY(settings.Load(ProgramProfile::translator().settingsPath()));
        // The path set through cConfigFile must come back in frmOptions' txtFile box.
        settings.setHHWFile(QStringLiteral("/usr/bin/chmcmd"));
        QString path;
        // onForm runs its callback on the next form shown, so the box is read while the dialog is
        // up.
        fixture.script().onForm([&](QDialog &form) { path = form.findChild<QLineEdit *>(QStringLiteral("txtFile"))->text(); });
        fixture.item(QStringLiteral("mnuSettings"))->trigger();
        QCOMPARE(fixture.script().shown().last().text, QStringLiteral("frmOptions"));
        QCOMPARE(path, QStringLiteral("/usr/bin/chmcmd"));
        QString version;
        fixture.script().onForm([&](QDialog &form) { version = form.findChild<QLabel *>(QStringLiteral("labVersion"))->text(); });
        fixture.item(QStringLiteral("mnuAbout"))->trigger();
        QCOMPARE(fixture.script().shown().last().text, QStringLiteral("frmAbout"));
        QCOMPARE(version, QStringLiteral("1.0.0"));
        // RecordingHelpViewer collects the URLs the program asks to show; Contents must ask for
        // exactly one page, an existing local file.
        RecordingHelpViewer viewer;
        fixture.item(QStringLiteral("mnuContents"))->trigger();
        QCOMPARE(viewer.pages.size(), 1);
        QVERIFY(QFileInfo(viewer.pages.first().toLocalFile()).isFile());
        Q_UNUSED(window);
    }

    // Each launcher item with the object name of the form it must show.
    void launcherAfterSaveQuestion_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::newRow("Create Output") << QStringLiteral("mnuCreateOutput") << QStringLiteral("frmOutput");
        QTest::newRow("Verify") << QStringLiteral("mnuVerify") << QStringLiteral("frmVerify");
        QTest::newRow("Backup / Export") << QStringLiteral("mnuExport") << QStringLiteral("frmBackup");
        QTest::newRow("Import Project") << QStringLiteral("mnuImport") << QStringLiteral("frmImport");
    }

    // A launcher asks the save question first; Cancel opens no dialog.
    void launcherAfterSaveQuestion()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        QVERIFY(fixture.item(item)->isEnabled());
        // With nothing changed, no question comes first, so the form is the first record.
        fixture.item(item)->trigger();
        QCOMPARE(fixture.script().shown().first().text, form);
        // The count so far: after Cancel exactly one more record, the save message, must follow,
        // and no form.
        const qsizetype shown = fixture.script().shown().size();
        openTopic(window, Topic1);
        window.TopicChanged = true;
        fixture.script().answer(Dialogs::Cancel);
        fixture.item(item)->trigger();
        QCOMPARE(fixture.script().shown().size(), shown + 1);
        QCOMPARE(fixture.script().shown().last().kind, ScriptedDialogs::Kind::Message);
    }

    // Runs the backup once with the sample's context help map and once after removing it.
    void backupOfProject_data()
    {
        QTest::addColumn<bool>("contextMap");
        QTest::newRow("with the context help map") << true;
        QTest::newRow("without it") << false;
    }

    // The archive holds the open project's files, the context help map only where there is one.
    void backupOfProject()
    {
        QFETCH(bool, contextMap);
        TranslatorFixture fixture;
        // The map is removed before the project opens, so the open project has none to back up.
        if (!contextMap)
            QVERIFY(QFile::remove(fixture.projectFolder() + QStringLiteral("helpcontextid.xml")));
        fixture.startOnSample();
        const QString archive = fixture.root() + QStringLiteral("/backup.zip");
        // The save dialog answers with backup.zip under the fixture's root folder.
        fixture.script().chooseSaveFile(archive);
        fixture.item(QStringLiteral("mnuExport"))->trigger();
        // The success message is compared word for word, spelling included.
        QCOMPARE(fixture.script().messages(), QStringList{QStringLiteral("Backup / Export was successfull!")});
        ZipArchive written(archive);
        QList<ZipEntry> entries;
        QVERIFY(written.list(entries));
        QStringList names;
        for (const ZipEntry &entry : entries)
            names << entry.name;
        // Entries are stored under the project folder's name, with the .vlp at the top level; the
        // map's entry must be there exactly when the file was.
        QCOMPARE(names.contains(QStringLiteral("Sample/helpcontextid.xml")), contextMap);
        for (const QString &name : {QStringLiteral("Sample.vlp"), QStringLiteral("Sample/book.xml"),
                                    QStringLiteral("Sample/chapter1.xml"), QStringLiteral("Sample/img/de/main_window.png")})
            QVERIFY2(names.contains(name), qPrintable(name));
    }

    // After an extraction the open dialog starts in the folder; without one no dialog follows.
    void importThenOpen_data()
    {
        QTest::addColumn<bool>("extract");
        QTest::newRow("extracted") << true;
        QTest::newRow("cancelled") << false;
    }

    void importThenOpen()
    {
        QFETCH(bool, extract);
        TranslatorFixture fixture;
        fixture.startOnSample();
        const QString package = fixture.root() + QStringLiteral("/package.zip");
        // An export first writes package.zip for the import to read; the script is cleared so the
        // import's records start empty.
        fixture.script().chooseSaveFile(package);
        fixture.item(QStringLiteral("mnuExport"))->trigger();
        fixture.script().clear();
        QTemporaryDir destination;
        if (extract)
            fixture.script().chooseOpenFile(package).chooseFolder(destination.path());
        fixture.item(QStringLiteral("mnuImport"))->trigger();
        const QList<ScriptedDialogs::Shown> &shown = fixture.script().shown();
        if (!extract) {
            QCOMPARE(shown.size(), 2); // the form and its own file dialog
            return;
        }
        QVERIFY(QFileInfo::exists(destination.filePath(QStringLiteral("Sample.vlp"))));
        // After the extraction the last record is the project open dialog, starting in the
        // destination folder with the project file filter.
        QCOMPARE(shown.last().kind, ScriptedDialogs::Kind::OpenFile);
        QCOMPARE(shown.last().folder, destination.path());
        QCOMPARE(shown.last().text, QStringLiteral("Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*"));
        // The project stays open: the open dialog was left with Cancel.
        QVERIFY(fixture.window().ProjectIsOpen());
    }

private:
    // A box on the pane's frame, shown in the active window and focused; null when it did not get the focus.
    static TextBox *focusedBox(translator::frmMain &window, const QString &frame)
    {
        // The window must be active before the wait: hasFocus turns true only once the box's
        // window is the active one.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        auto *box = new TextBox(window.findChild<QWidget *>(frame));
        box->show();
        box->setFocus();
        // The wait for focus is bounded by WaitLimit; on timeout the caller gets null and its
        // QVERIFY fails.
        return QTest::qWaitFor([&] { return box->hasFocus(); }, TestSupport::WaitLimit) ? box : nullptr;
    }

    // A left or right click on a node: it is scrolled into view first so that the centre of its
    // rect lies inside the viewport, then pressed and released there.
    static void press(TreeView &tree, TreeNode *node, Qt::MouseButton button)
    {
        tree.scrollToItem(node);
        QTest::mousePress(tree.viewport(), button, {}, tree.visualItemRect(node).center());
        QTest::mouseRelease(tree.viewport(), button, {}, tree.visualItemRect(node).center());
    }

    // Loads xml into TopicDocument as the open topic and clears both change flags, so the caller
    // starts from an unchanged topic.
    static void openTopic(translator::frmMain &window, const QString &xml)
    {
        QVERIFY(window.TopicDocument.loadXML(xml));
        window.TopicChanged = false;
        window.StateChanged = false;
    }
};

// QTEST_MAIN makes the application object and runs every private slot in order, each _data slot
// before its test.
QTEST_MAIN(tst_translatorcommands)
#include "tst_translatorcommands.moc"
