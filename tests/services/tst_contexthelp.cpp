/*
 * Drives the context-help assignment window and its record dialog through scripted dialogs, then
 * checks what the two trees show, which messages appeared and which project files changed. The
 * helpers in the anonymous namespace find controls by object name, imitate clicks on tree nodes,
 * and turn both trees into text lines that the tests compare. `run` reads a small step language,
 * so one test can script a whole session in a single string list. Each window test opens the
 * window with `show` and runs its steps inside the scripted callback while the modal window is up.
 * Record, answer and file choices must be queued before the press that opens their dialog.
 */
#include "common/ScriptedDialogs.h"
#include "platform/ui/UserState.h"
#include "common/TestSupport.h"
#include "platform/ui/FormPlacement.h"
#include "platform/ui/TreeView.h"
#include "services/ContextHelpTree.h"
#include "services/cContextHelp.h"
#include "services/frmContextHelp.h"
#include "services/frmContextHelpRecord.h"
#include "store/cOKorCancel.h"
#include "store/mCommon.h"
#include "support/MessageStyles.h"
#include "support/ProjectCopy.h"
#include "support/MapText.h"
#include "common/ProjectFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;
using ContextHelpTree::isAssigned;
using ProjectFiles::snapshot;
using ProjectFiles::utf16Bytes;
using ProjectFiles::utf16Text;

namespace {

// The tests compare these with the recorded messages character for character, so each must match
// the window's text exactly, punctuation included.
const QString TopicFirst = u"Topic must be selected on the left side!"_s;
const QString FormFirst = u"Form(s) must be selected on the right side!"_s;
const QString NameTaken = u"Form with same name already exists!"_s;
const QString NoForm = u"No form is selected!"_s;
const QString ClearQuestion = u"Are you sure you want to remove all forms?"_s;
// What the window shows on the sample at opening.
const QStringList SampleShown{
    u"Getting Started\\The Main Window = frmMain"_s,
    u"Working with Accounts\\Creating an Account = frmAccount"_s,
    u"Working with Accounts\\Recording Transactions = frmTransaction"_s,
    u"Working with Accounts\\Categories and Budgets\\Managing Categories = frmCategories"_s,
    u"Working with Accounts\\Categories and Budgets\\Budgets\\Setting a Monthly Budget = frmBudget"_s,
    u"Working with Accounts\\Importing Bank Statements = frmImport"_s,
    u"Reference\\Printing Reports = frmPrint"_s,
    u"100, HomeLedger (frmMain) [5]"_s,
    u"200, New Account (frmAccount) [5]"_s,
    u"300, Transaction (frmTransaction) [5]"_s,
    u"400, Categories (frmCategories) [5]"_s,
    u"500, Monthly Budget (frmBudget) [5]"_s,
    u"600, Import Bank Statement (frmImport) [5]"_s,
    u"700, Print Report (frmPrint) [5]"_s,
    u"800, Options (frmOptions) [3]"_s};

// findChild searches all descendants by object name, so the name must match the one the form gives
// its control; no match gives nullptr.
template <typename T>
T *control(QWidget &form, const char *name)
{
    return form.findChild<T *>(QLatin1String(name));
}

// The topics tree holds the help book, its chapters and their topics; the forms tree holds one
// top-level node per form of the map.
TreeView *topics(QDialog &form)
{
    return control<TreeView>(form, "trvTopics");
}

TreeView *forms(QDialog &form)
{
    return control<TreeView>(form, "trvForms");
}

// click() emits the button's signal at once, so the button's handler, and any dialog it opens, has
// run before press returns.
void press(QDialog &form, const char *button)
{
    control<QPushButton>(form, button)->click();
}

// The titles below the book's, joined with "\".
QString titlePath(const TreeNode *node)
{
    // For "HomeLedger Help\Getting Started\The Main Window" this gives "Getting Started\The Main
    // Window". The book's own path holds no backslash, indexOf gives -1 and mid(0) keeps the whole
    // title, so the book is found as "HomeLedger Help".
    const QString path = node->FullPath();
    return path.mid(path.indexOf(u'\\') + 1);
}

QList<TreeNode *> allNodes(TreeView *tree)
{
    QList<TreeNode *> nodes;
    // Parents come before their children, depth first, which is the top-to-bottom order of the
    // expanded tree. std::function is needed because a lambda cannot call itself by name.
    std::function<void(TreeNode *)> add = [&](TreeNode *node) {
        nodes << node;
        for (int i = 0; i < node->Children(); ++i)
            add(node->Child(i));
    };
    for (TreeNode *node : tree->topLevelNodes())
        add(node);
    return nodes;
}

// The index-th topics-tree node of that title path.
TreeNode *topic(QDialog &form, const QString &path, int index = 0)
{
    // index counts down only on title matches, because && skips the decrement otherwise. With
    // index 1, the first match fails the test (1 == 0) and leaves index at 0, so the second match
    // is returned. With fewer matches the result is nullptr.
    for (TreeNode *node : allNodes(topics(form)))
        if (titlePath(node) == path && index-- == 0)
            return node;
    return nullptr;
}

// Clicks a node as the user does.
void click(TreeView *tree, TreeNode *node)
{
    // QVERIFY returns from this helper only, so a missing node records a failure instead of being
    // clicked. The calling test goes on.
    QVERIFY(node);
    // The current item is set before itemClicked is emitted, so a handler that reads the selection
    // sees the clicked node, just as it would after a mouse click.
    tree->setCurrentItem(node);
    emit tree->itemClicked(node, 0);
}

void clickTopic(QDialog &form, const QString &path, int index = 0)
{
    click(topics(form), topic(form, path, index));
}

void clickForm(QDialog &form, const QString &name)
{
    // node() looks up a form by its name, the same value Key() returns in shown().
    click(forms(form), forms(form)->node(name));
}

// Types into the record dialog and presses OK when it is shown next.
void answerRecord(ScriptedDialogs &script, const QString &name, const QString &caption, const QString &number)
{
    // The lambda captures by value because it runs only when the next dialog appears, after this
    // function has returned and its parameters are gone.
    script.onForm([=](QDialog &record) {
        control<QLineEdit>(record, "txtName")->setText(name);
        control<QLineEdit>(record, "txtCaption")->setText(caption);
        control<QLineEdit>(record, "txtID")->setText(number);
        // cmdInsert is the record dialog's accepting button; the dialog's checks decide whether
        // the record takes the texts.
        press(record, "cmdInsert");
    });
}

// What the window shows: "path = form" for every assigned topic (the form
// a click on it selects), then the forms tree as "text [image]".
QStringList shown(QDialog &form)
{
    QStringList lines;
    for (TreeNode *node : allNodes(topics(form))) {
        // The Tag test skips the book and the chapters, so only topics give lines. Topics without
        // a form give no line at all.
        if (node->Tag != QLatin1String("topic") || !isAssigned(node))
            continue;
        // The line records the form the window selects in answer to the click. This leaves the
        // last assigned topic selected, so any step run after shown() starts from that selection.
        click(topics(form), node);
        TreeNode *chosen = forms(form)->selectedNode();
        // An empty name after " = " means the click selected no form.
        lines << titlePath(node) + u" = "_s + (chosen ? chosen->Key() : QString());
    }
    // Forms have no children, so the top-level nodes are all of them, in the order the window
    // sorted them. In the sample, image 5 marks an assigned form and 3 marks one without a topic,
    // as frmOptions shows.
    for (TreeNode *node : forms(form)->topLevelNodes())
        lines << node->text() + u" ["_s + QString::number(node->Image()) + u']';
    return lines;
}

// The pictures the window shows, without clicking: "path [image]" per
// topics-tree node, "text [image]" per form.
QStringList pictures(QDialog &form)
{
    // Nothing is clicked here, so taking the pictures before and after a row's steps leaves the
    // selection those steps depend on untouched.
    QStringList lines;
    for (TreeNode *node : allNodes(topics(form)))
        lines << titlePath(node) + u" ["_s + QString::number(node->Image()) + u']';
    for (TreeNode *node : forms(form)->topLevelNodes())
        lines << node->text() + u" ["_s + QString::number(node->Image()) + u']';
    return lines;
}

QList<ScriptedDialogs::Shown> fileDialogsShown(const ScriptedDialogs &script)
{
    QList<ScriptedDialogs::Shown> shown;
    // Only open-file dialogs are kept, so the message boxes recorded in the same list do not count
    // toward loadFile's file-dialog checks.
    for (const ScriptedDialogs::Shown &item : script.shown())
        if (item.kind == ScriptedDialogs::Kind::OpenFile)
            shown << item;
    return shown;
}

// Runs steps: "topic:path", "topic2:path" (the second node of that path),
// "form:name", "press:button", "record:name|caption|number" (the next
// record dialog's answer), "cancelRecord", "answer:Yes" or "answer:No".
void run(QDialog &form, ScriptedDialogs &script, const QStringList &steps)
{
    for (const QString &step : steps) {
        // The first section is the text before the first colon and the second is everything after
        // it. "topic:Getting Started\Welcome to HomeLedger" splits into "topic" and the path. A
        // step without a colon, such as "cancelRecord", keeps its whole text in what and leaves
        // value empty.
        const QString what = step.section(u':', 0, 0);
        const QString value = step.section(u':', 1);
        if (what == u"topic")
            clickTopic(form, value);
        else if (what == u"topic2")
            clickTopic(form, value, 1);
        else if (what == u"form")
            clickForm(form, value);
        else if (what == u"press")
            control<QPushButton>(form, value.toLatin1().constData())->click();
        else if (what == u"record")
            answerRecord(script, value.section(u'|', 0, 0), value.section(u'|', 1, 1), value.section(u'|', 2, 2));
        else if (what == u"cancelRecord")
            script.onForm([](QDialog &record) { press(record, "cmdCancel"); });
        else if (what == u"answer")
            script.answer(value == u"Yes" ? Dialogs::Yes : Dialogs::No);
        else
            QFAIL(qPrintable(step));
    }
}

} // namespace

class tst_contexthelp : public QObject
{
    Q_OBJECT

    using Steps = std::function<void(QDialog &)>;

    // Shows the window over the project; steps run while it is shown.
    // Whether it was still open when they ended.
    static bool show(ProjectCopy &copy, ScriptedDialogs &script, const Steps &steps)
    {
        // The window is built on the stack without a parent and gets the project before it is
        // shown. It is destroyed when show returns.
        frmContextHelp form(nullptr);
        form.SetProject(copy.project);
        bool open = false;
        // The callback must be registered before showModal, which does not return until the window
        // closes. The steps therefore run from inside this callback.
        script.onForm([&](QDialog &window) {
            // Pending events are handled first so the window has finished showing and laying out
            // before visibility is read and the steps look at it.
            QCoreApplication::processEvents();
            open = window.isVisible();
            if (open)
                steps(window);
            // Visibility is read again after the steps because they may have closed the window
            // with OK or Cancel. When it was not shown at all, the steps are skipped and false is
            // returned.
            open = window.isVisible();
        });
        dialogs().showModal(form);
        return open;
    }

    // What the window shows at opening.
    static QStringList shownAtOpening(ProjectCopy &copy)
    {
        // A fresh script for the second opening. Tests call this after OK to see what the saved
        // files bring back.
        ScopedScriptedDialogs script;
        QStringList lines;
        show(copy, script, [&](QDialog &form) { lines = shown(form); });
        return lines;
    }

    static ProjectCopy *fixtureProject()
    {
        // Tests needing duplicate titles, shared numbers or forms without topics use this fixture.
        // The other tests use the default sample project.
        return new ProjectCopy(TestSupport::fixture(u"services/contexthelp"_s), u"Context.vlp"_s);
    }

private slots:
    // No folder a file dialog remembers from another run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Removing the saved user state keeps a folder or size remembered by one test from
        // reaching the next; loadFile relies on this when it checks the starting folder.
        QFile::remove(UserState::filePath());
        // The chapter files hold titles in more than one language, and the tests find topics by
        // their English titles, so the language is pinned.
        mCommon::CurrentLanguage = u"en"_s;
    }
    // Clearing the language again keeps the value set in init from outliving the test.
    void cleanup() { mCommon::CurrentLanguage.clear(); }

    // ---- the mapping window ----

    // The sample's seven assignments at opening; the forms sorted by text.
    void opensWithTheSampleAssignments()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QStringList lines;
        QString caption;
        QString count;
        QVERIFY(show(copy, script, [&](QDialog &form) {
            caption = form.windowTitle();
            count = control<QLabel>(form, "lblNumForms")->text();
            // The book starts with the closed-book picture while its chapter "Working with
            // Accounts" is already expanded.
            QCOMPARE(topics(form)->topLevelNodes().at(0)->Image(), int(ContextHelpTree::ClosedBook));
            QVERIFY(topic(form, u"Working with Accounts"_s)->isExpanded());
            lines = shown(form);
        }));
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(caption, u"Context Help ID Assigning"_s);
        // The label counts the forms of the selected form's group; no form is selected at opening,
        // so it reads 0.
        QCOMPARE(count, u"0"_s);
        QCOMPARE(lines, SampleShown);
    }

    // Refusals leave the window as it was, and Cancel writes nothing.
    void refusals_data()
    {
        // Each row gives steps run on the open window and the exact messages they must raise, in
        // order; the window must look the same afterwards.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        const QString welcome = u"topic:Getting Started\\Welcome to HomeLedger"_s;
        const QString mainWindow = u"topic:Getting Started\\The Main Window"_s;
        QTest::newRow("Add, nothing selected") << QStringList{u"press:cmdAdd"_s} << QStringList{TopicFirst};
        QTest::newRow("Remove, nothing selected") << QStringList{u"press:cmdRemove"_s} << QStringList{TopicFirst};
        // A chapter or the book is not a topic, so Add and Remove give the same refusal they give
        // with nothing selected, even with a form chosen.
        QTest::newRow("Add, a chapter") << QStringList{u"form:frmOptions"_s, u"topic:Reference"_s, u"press:cmdAdd"_s}
                                        << QStringList{TopicFirst};
        QTest::newRow("Remove, the book") << QStringList{u"form:frmMain"_s, u"topic:HomeLedger Help"_s, u"press:cmdRemove"_s}
                                          << QStringList{TopicFirst};
        QTest::newRow("Add, no form") << QStringList{welcome, u"press:cmdAdd"_s} << QStringList{FormFirst};
        // The Main Window already has frmMain, and frmPrint already has Printing Reports, so these
        // two rows try to assign a second time.
        QTest::newRow("Add, topic assigned") << QStringList{u"form:frmOptions"_s, mainWindow, u"press:cmdAdd"_s}
                                             << QStringList{u"Topic has already assigned form(s)!"_s};
        QTest::newRow("Add, form assigned") << QStringList{u"form:frmPrint"_s, welcome, u"press:cmdAdd"_s}
                                            << QStringList{u"Form(s) has already assigned topic!"_s};
        QTest::newRow("Remove, topic not assigned") << QStringList{u"form:frmMain"_s, welcome, u"press:cmdRemove"_s}
                                                    << QStringList{u"Topic has not assigned form(s)!"_s};
        QTest::newRow("Remove, form not assigned") << QStringList{mainWindow, u"form:frmOptions"_s, u"press:cmdRemove"_s}
                                                   << QStringList{u"Form(s) has not assigned topic!"_s};
        QTest::newRow("Edit, nothing selected") << QStringList{u"press:cmdEdit"_s} << QStringList{NoForm};
        QTest::newRow("Delete, nothing selected") << QStringList{u"press:cmdDelete"_s} << QStringList{NoForm};
        QTest::newRow("Edit, assigned") << QStringList{u"form:frmMain"_s, u"press:cmdEdit"_s}
                                        << QStringList{u"Form has already assigned topic! It is not possible to edit it!"_s};
        QTest::newRow("Delete, assigned")
            << QStringList{u"form:frmBudget"_s, u"press:cmdDelete"_s}
            << QStringList{u"Form has already assigned topic! It is not possible to delete it!"_s};
        // FRMMAIN is refused against the sample's frmMain, so names are compared without regard to
        // letter case.
        QTest::newRow("New, a name in other letter case")
            << QStringList{u"record:FRMMAIN|Other|900"_s, u"press:cmdNew"_s} << QStringList{NameTaken};
        QTest::newRow("Edit, to a taken name")
            << QStringList{u"form:frmOptions"_s, u"record:frmprint|Options|800"_s, u"press:cmdEdit"_s}
            << QStringList{NameTaken};
        // A cancelled record dialog raises no message and adds no form.
        QTest::newRow("New, cancelled") << QStringList{u"cancelRecord"_s, u"press:cmdNew"_s} << QStringList();
        QTest::newRow("Clear All, No") << QStringList{u"answer:No"_s, u"press:cmdClear"_s} << QStringList{ClearQuestion};
    }
    void refusals()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        // The snapshot maps every file in the copy to its bytes, so the last check also catches
        // files that were created.
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        QStringList opened;
        QStringList after;
        // Every row ends with Cancel, so the window must be closed when the steps end and show
        // must return false.
        QVERIFY(show(copy, script, [&](QDialog &form) {
            opened = pictures(form);
            run(form, script, steps);
            after = pictures(form);
            press(form, "cmdCancel");
        }) == false);
        QCOMPARE(script.messages(), messages);
        // Each refusal message is checked for the Exclamation style.
        for (int i = 0; i < messages.size(); ++i)
            QCOMPARE(messageStyle(script, i) & 0x70, int(Dialogs::Exclamation));
        // Refusals must not change any picture in either tree.
        QCOMPARE(after, opened);
        // The scripted dialogs must report nothing left unanswered once the window is closed.
        QCOMPARE(script.unanswered(), QStringList());
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // A group is the forms of one number: their count and colour; a click
    // on one selects the group's topic, a click on a topic its pair's form;
    // a form joining an assigned group shows as assigned. Forms sort by the
    // code points of their texts ("M" before "a").
    void groupsAndPartners()
    {
        std::unique_ptr<ProjectCopy> copy(fixtureProject());
        QVERIFY(copy->loaded());
        ScopedScriptedDialogs script;
        QVERIFY(show(*copy, script, [&](QDialog &form) {
            auto *count = control<QLabel>(form, "lblNumForms");
            // In the fixture, frmOpts and frmOptsAdvanced share number 20, so clicking one selects
            // a group of two. Its members get the grey background and all other forms stay white.
            clickForm(form, u"frmOptsAdvanced"_s);
            QCOMPARE(count->text(), u"2"_s);
            for (TreeNode *node : forms(form)->topLevelNodes())
                QCOMPARE(node->background(0).color(),
                         node->Tag == u"20" ? QColor(210, 210, 210) : QColor(Qt::white));
            // The fixture has two topics titled "Start\Intro". Group 20 belongs to the second one
            // (index 1), so topic() needs its index to tell them apart.
            QCOMPARE(topics(form)->selectedNode(), topic(form, u"Start\\Intro"_s, 1));
            clickTopic(form, u"Start\\Intro"_s);
            QCOMPARE(forms(form)->selectedNode(), forms(form)->node(u"frmStray"_s));
            // frmStray alone holds number 30, so clicking the first Intro topic selects a group of
            // one.
            QCOMPARE(count->text(), u"1"_s);
            clickTopic(form, u"Tips & Tricks\\Keys\\Keys <F1>"_s);
            QCOMPARE(forms(form)->selectedNode(), forms(form)->node(u"frmKeys"_s));

            // frmOptsThird joins group 20, frmLower joins group 10 under caption "apple", frmOther
            // stays alone with 71, and editing frmFree moves it into group 20.
            run(form, script, {u"record:frmOptsThird|Third|20"_s, u"press:cmdNew"_s, u"record:frmLower|apple|10"_s,
                               u"press:cmdNew"_s,
                               u"record:frmOther|Other|71"_s, u"press:cmdNew"_s, u"form:frmFree"_s,
                               u"record:frmFree|Free|20"_s, u"press:cmdEdit"_s});
            // Slicing off the topic lines leaves the form lines only. "10, Main window" precedes
            // "10, apple" because 'M' is 0x4D and 'a' 0x61. The empty caption of frmOpts gives two
            // spaces, and a space sorts before any letter. frmOptsThird and frmFree get image 5
            // from their assigned group; frmOther, alone, gets 3.
            QCOMPARE(pictures(form).mid(allNodes(topics(form)).size()),
                     (QStringList{u"10, Main window (frmMain) [5]"_s, u"10, apple (frmLower) [5]"_s,
                                  u"20,  (frmOpts) [5]"_s,
                                  u"20, Advanced (frmOptsAdvanced) [5]"_s, u"20, Free (frmFree) [5]"_s,
                                  u"20, Third (frmOptsThird) [5]"_s, u"30, Stray (frmStray) [5]"_s,
                                  u"40, Hidden (frmHidden) [3]"_s, u"50, Untitled (frmUntitled) [3]"_s,
                                  u"60, Keys & more (frmKeys) [5]"_s, u"71, Other (frmOther) [3]"_s}));
            // The edited form is in group 20 now, with three others.
            QCOMPARE(count->text(), u"4"_s);
            // Start\Lonely keeps no form after the new forms and the edit.
            QVERIFY(!isAssigned(topic(form, u"Start\\Lonely"_s)));
        }));
        QCOMPARE(script.messages(), QStringList());
    }

    // Remove finds the pair by the topic's node and any form of its group,
    // not by texts: the pair of the second of two topics of one title goes,
    // the first one's stay. The map is written back byte for byte, its "&"
    // escaped again.
    void removeByNodeAndGroup()
    {
        std::unique_ptr<ProjectCopy> copy(fixtureProject());
        QVERIFY(copy->loaded());
        // The map's bytes are kept before opening so the last check can prove Remove and OK leave
        // the map untouched.
        const QByteArray map = TestSupport::readAll(copy->folder + u"helpcontextid.xml"_s);
        ScopedScriptedDialogs script;
        QVERIFY(!show(*copy, script, [&](QDialog &form) {
            run(form, script, {u"topic2:Start\\Intro"_s, u"form:frmOptsAdvanced"_s, u"press:cmdRemove"_s});
            QVERIFY(!isAssigned(topic(form, u"Start\\Intro"_s, 1)));
            QVERIFY(isAssigned(topic(form, u"Start\\Intro"_s, 0)));
            // Both forms of group 20 lose their assignment together, although only frmOptsAdvanced
            // was selected.
            QVERIFY(!isAssigned(forms(form)->node(u"frmOpts"_s)));
            QVERIFY(!isAssigned(forms(form)->node(u"frmOptsAdvanced"_s)));
            press(form, "cmdOK");
        }));
        QCOMPARE(script.messages(), QStringList());
        // The chapter files are read as UTF-16 text, the form they are written in.
        const QString chapter = utf16Text(copy->folder + u"chapter1.xml"_s);
        // Only the removed pair's record goes: the first topic's records
        // stay where they stand, and the other topic of that title gets none.
        QVERIFY(chapter.contains(u"Einleitung</title><onelang lang=\"de\"><context><id>30</id><name>frmStray</name>"
                                 u"</context><p>Hallo</p></onelang><context><id>10</id><name>frmMain</name></context>"
                                 u"<onelang lang=\"en\">"_s));
        QVERIFY(chapter.contains(u"Zweite Einleitung</title><onelang lang=\"en\">"_s));
        // Four context records remain in the file after the pair's record is gone.
        QCOMPARE(chapter.count(u"<context>"_s), 4);
        QCOMPARE(TestSupport::readAll(copy->folder + u"helpcontextid.xml"_s), map);
    }

    // Assign, remove, make and edit forms, OK: the window opens again on
    // the same assignments and forms.
    void okThenReopenShowsTheSame()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QStringList lines;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            // The steps assign frmOptions to Keyboard Shortcuts, remove the Importing Bank
            // Statements pair, create frmAbout and assign it to Budget Warnings, create frmHelp
            // and edit it to 951 "Help topics", and create and delete frmTemp.
            run(form, script,
                {u"form:frmOptions"_s, u"topic:Reference\\Keyboard Shortcuts"_s, u"press:cmdAdd"_s,
                 u"topic:Working with Accounts\\Importing Bank Statements"_s, u"press:cmdRemove"_s,
                 u"record:frmAbout|About HomeLedger|900"_s, u"press:cmdNew"_s, u"form:frmAbout"_s,
                 u"topic:Working with Accounts\\Categories and Budgets\\Budgets\\Budget Warnings"_s, u"press:cmdAdd"_s,
                 u"record:frmHelp|Help|950"_s, u"press:cmdNew"_s, u"form:frmHelp"_s,
                 u"record:frmHelp|Help topics|951"_s, u"press:cmdEdit"_s, u"record:frmTemp|Temp|960"_s,
                 u"press:cmdNew"_s, u"form:frmTemp"_s, u"press:cmdDelete"_s});
            lines = shown(form);
            press(form, "cmdOK");
        }));
        QCOMPARE(script.messages(), QStringList());
        QVERIFY(lines.contains(u"Reference\\Keyboard Shortcuts = frmOptions"_s));
        QVERIFY(lines.contains(u"Working with Accounts\\Categories and Budgets\\Budgets\\Budget Warnings = frmAbout"_s));
        QVERIFY(!lines.contains(u"Working with Accounts\\Importing Bank Statements = frmImport"_s));
        // frmHelp was never assigned, so it keeps image 3 under its edited number and caption.
        QVERIFY(lines.contains(u"951, Help topics (frmHelp) [3]"_s));
        // Reopening after OK must give exactly the same lines, so every change was saved to the
        // files.
        QCOMPARE(shownAtOpening(copy), lines);
        // The new forms follow the sample's last form, frmOptions, in the order they were made.
        // The deleted frmTemp does not appear, and frmHelp carries only its edited values.
        QVERIFY(utf16Text(copy.folder + u"helpcontextid.xml"_s)
                    .endsWith(u"<form><name>frmOptions</name><caption>Options</caption><helpid>800</helpid></form>"
                              u"<form><name>frmAbout</name><caption>About HomeLedger</caption><helpid>900</helpid></form>"
                              u"<form><name>frmHelp</name><caption>Help topics</caption><helpid>951</helpid></form>"
                              u"</forms>"_s));
    }

    // A chapter file holding no record of a form whose assignment changed
    // is not rewritten: OK without any, or with a new form only, leaves
    // every chapter file byte for byte; one assignment rewrites only the
    // file of its topic.
    void okRewritesOnlyTheFilesOfChangedRecords_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rewritten");
        QTest::newRow("no change") << QStringList() << QStringList();
        // A new form without a topic changes the map but no chapter file.
        QTest::newRow("a new form") << QStringList{u"record:frmAbout|About|900"_s, u"press:cmdNew"_s} << QStringList();
        QTest::newRow("one assignment")
            << QStringList{u"form:frmOptions"_s, u"topic:Reference\\Keyboard Shortcuts"_s, u"press:cmdAdd"_s}
            << QStringList{u"chapter3.xml"_s};
    }
    void okRewritesOnlyTheFilesOfChangedRecords()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rewritten);
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            run(form, script, steps);
            press(form, "cmdOK");
        }));
        QCOMPARE(script.messages(), QStringList());
        const auto after = snapshot(copy.dir.path());
        QStringList changed;
        // Only chapter files are compared, and only those that existed before. The map's iteration
        // is sorted by path, so the expected list is given in file-name order.
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            if (file.key().contains(u"chapter"_s) && after.value(file.key()) != file.value())
                changed << QFileInfo(file.key()).fileName();
        QCOMPARE(changed, rewritten);
    }

    // Cancel after changes: no file changes, no work file is left.
    void cancelWritesNothing()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            run(form, script, {u"form:frmOptions"_s, u"topic:Reference\\Keyboard Shortcuts"_s, u"press:cmdAdd"_s,
                               u"record:frmAbout|About|900"_s, u"press:cmdNew"_s, u"press:cmdCancel"_s});
        }));
        // Equal snapshots mean no file's bytes changed and no file was added or left behind.
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // Clear All takes the assignments with the forms: OK writes the empty
    // map and no record.
    void clearAllThenOk()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            // A topic is selected before Clear All so that the Add afterwards fails on the missing
            // forms, not on the topic.
            run(form, script, {u"topic:Getting Started\\The Main Window"_s, u"answer:Yes"_s, u"press:cmdClear"_s});
            QCOMPARE(forms(form)->topLevelNodes().size(), 0);
            QCOMPARE(control<QLabel>(form, "lblNumForms")->text(), u"0"_s);
            for (TreeNode *node : allNodes(topics(form)))
                QVERIFY(!isAssigned(node));
            // With no form left to select, Add gives the second expected message.
            run(form, script, {u"press:cmdAdd"_s});
            press(form, "cmdOK");
        }));
        QCOMPARE(script.messages(), (QStringList{ClearQuestion, FormFirst}));
        // Yes removes every form: No is the default.
        QCOMPARE(messageStyle(script, 0), Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2);
        // mapText() without forms gives the empty map's text, written as UTF-16 bytes.
        QCOMPARE(TestSupport::readAll(copy.folder + u"helpcontextid.xml"_s), utf16Bytes(mapText()));
        for (const QString &chapter : {u"chapter1.xml"_s, u"chapter2.xml"_s, u"chapter3.xml"_s})
            QVERIFY(!utf16Text(copy.folder + chapter).contains(u"<context>"_s));
    }

    // A chapter file that does not parse at OK (the last one rewritten):
    // every file keeps its bytes and the window stays open.
    void failingChapterChangesNothing()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QMap<QString, QByteArray> before;
        bool open = false;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            run(form, script, {u"form:frmOptions"_s, u"topic:Reference\\Keyboard Shortcuts"_s, u"press:cmdAdd"_s});
            // The chapter file is cut short after the assignment was made, so parsing fails only
            // at OK. The snapshot is taken after that write, so it checks that OK itself wrote
            // nothing.
            QVERIFY(TestSupport::writeAll(copy.folder + u"chapter1.xml"_s, "<chapter><title lang=\"en\">A</title>"));
            before = snapshot(copy.dir.path());
            press(form, "cmdOK");
            // The window must still be shown after the failed OK; Cancel then closes it.
            open = form.isVisible();
            press(form, "cmdCancel");
        }));
        QVERIFY(open);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().at(0).startsWith(u"The SAX parser error!"_s));
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // A map or book that stops parsing: after the parser's message the
    // window closes, and nothing is written.
    void unreadableProjectClosesTheWindow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("map") << u"helpcontextid.xml"_s;
        QTest::newRow("chapter") << u"chapter3.xml"_s;
    }
    void unreadableProjectClosesTheWindow()
    {
        QFETCH(QString, file);
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        // The same unclosed markup breaks either the map or a chapter file before the window
        // opens.
        QVERIFY(TestSupport::writeAll(copy.folder + file, "<forms><form><name>frmMain</name>"));
        const auto before = snapshot(copy.dir.path());
        ScopedScriptedDialogs script;
        // The steps press OK only if the window is still shown after opening; either way show must
        // report it closed.
        QVERIFY(!show(copy, script, [&](QDialog &form) { press(form, "cmdOK"); }));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().at(0).startsWith(u"The SAX parser error!"_s));
        QCOMPARE(snapshot(copy.dir.path()), before);
    }

    // "Load File" replaces the map at once, and the window shows it with the
    // assignments of the chapter files; Cancel afterwards keeps it.
    void loadFile_data()
    {
        // choice is the file picked in the open dialog, relative to the copy's folder. An empty
        // choice cancels the dialog and "own" picks the project's map. content is written to the
        // chosen file when not null. formsShown is the number of form lines the window shows
        // afterwards.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("formsShown");
        const QString invalid = u"File is not valid!"_s;
        QTest::newRow("cancelled") << u""_s << QByteArray() << QStringList() << 8;
        // @CHOSEN@ stands in the expected text where the chosen path goes; the test replaces it
        // before comparing.
        QTest::newRow("missing") << u"missing.xml"_s << QByteArray() << QStringList{u"File does not exist!\r\n@CHOSEN@"_s} << 8;
        QTest::newRow("not well formed") << u"new.xml"_s << QByteArray("<forms><form>") << QStringList{invalid} << 8;
        // The document type allows only a name in a form, so the caption makes the file invalid
        // even though it is well formed.
        QTest::newRow("not valid against its document type")
            << u"new.xml"_s
            << QByteArray("<!DOCTYPE forms [<!ELEMENT forms (form*)><!ELEMENT form (name)><!ELEMENT name (#PCDATA)>]>"
                          "<forms><form><name>a</name><caption/></form></forms>")
            << QStringList{invalid} << 8;
        // A file without a document type is accepted, and its two forms replace the sample's
        // eight.
        QTest::newRow("no document type")
            << u"new.xml"_s
            << QByteArray("<forms><form><name>frmMain</name><caption>A &amp; B</caption><helpid>1</helpid></form>"
                          "<form><name>frmNew</name><caption/><helpid>2</helpid></form></forms>")
            << QStringList() << 2;
        QTest::newRow("the project's own map") << u"own"_s << QByteArray() << QStringList() << 8;
    }
    void loadFile()
    {
        QFETCH(QString, choice);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(int, formsShown);
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        const QString map = copy.folder + u"helpcontextid.xml"_s;
        // An empty choice leaves chosen as a null string, which the scripted file dialog treats as
        // a cancel.
        QString chosen = choice.isEmpty() ? QString() : copy.dir.filePath(choice);
        if (choice == u"own")
            chosen = map;
        else if (!content.isNull())
            QVERIFY(TestSupport::writeAll(chosen, content));
        // The map must keep its bytes on a cancel, an error or the own map. Only an accepted new
        // file replaces it, and then byte for byte.
        const QByteArray expected = content.isNull() || !messages.isEmpty() ? TestSupport::readAll(map) : content;
        ScopedScriptedDialogs script;
        QStringList lines;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            // An unsaved assignment is made first, so the checks below show whether Load discarded
            // it.
            run(form, script, {u"form:frmOptions"_s, u"topic:Reference\\Keyboard Shortcuts"_s, u"press:cmdAdd"_s});
            // The file choice is queued before pressing Load, which opens the file dialog.
            script.chooseOpenFile(chosen);
            press(form, "cmdLoad");
            QVERIFY(form.isVisible());
            lines = shown(form);
            press(form, "cmdCancel");
        }));
        QCOMPARE(script.messages(), messages.replaceInStrings(u"@CHOSEN@"_s, chosen));
        const QList<ScriptedDialogs::Shown> fileDialogs = fileDialogsShown(script);
        QCOMPARE(fileDialogs.size(), 1);
        QCOMPARE(fileDialogs.at(0).text, u"XML file (*.xml)|*.xml|All files (*.*|*.*"_s);
        // The first Load starts in the project's folder.
        QCOMPARE(fileDialogs.at(0).folder, copy.folder);
        QCOMPARE(TestSupport::readAll(map), expected);
        // Assignment lines hold " = ", so the rest are form lines.
        QCOMPARE(lines.size() - lines.filter(u" = "_s).size(), formsShown);
        // After the new map is loaded, frmMain keeps the Main Window topic from the chapter files
        // because it still exists.
        if (choice == u"new.xml" && messages.isEmpty())
            QCOMPARE(lines, (QStringList{u"Getting Started\\The Main Window = frmMain"_s, u"1, A & B (frmMain) [5]"_s,
                                         u"2,  (frmNew) [3]"_s}));
        else
            QCOMPARE(lines.contains(u"Reference\\Keyboard Shortcuts = frmOptions"_s), !messages.isEmpty() || choice.isEmpty());
    }

    // Names and captions of a loaded map holding markup characters reach
    // the map and the chapter files escaped, and read back the same.
    void markupOfALoadedMap()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        const QString chosen = copy.dir.filePath(u"new.xml"_s);
        // The map's escaped name and caption read back as "a&b" and "<c>". The record dialog would
        // refuse such a name, so a loaded map is the only way to get one.
        QVERIFY(TestSupport::writeAll(chosen, "<forms><form><name>a&amp;b</name><caption>&lt;c&gt;</caption><helpid>1"
                                              "</helpid></form></forms>"));
        ScopedScriptedDialogs script;
        QVERIFY(!show(copy, script, [&](QDialog &form) {
            script.chooseOpenFile(chosen);
            // The file choice is queued before run, whose steps include the Load press.
            run(form, script, {u"press:cmdLoad"_s, u"form:a&b"_s, u"topic:Reference\\Keyboard Shortcuts"_s,
                               u"press:cmdAdd"_s, u"press:cmdOK"_s});
        }));
        QCOMPARE(script.messages(), QStringList());
        // Reopening shows the unescaped texts, so the written escapes read back as the same
        // values.
        QCOMPARE(shownAtOpening(copy), (QStringList{u"Reference\\Keyboard Shortcuts = a&b"_s, u"1, <c> (a&b) [5]"_s}));
        QVERIFY(utf16Text(copy.folder + u"chapter3.xml"_s).contains(u"<context><id>1</id><name>a&amp;b</name></context>"_s));
        QCOMPARE(TestSupport::readAll(copy.folder + u"helpcontextid.xml"_s),
                 utf16Bytes(mapText(u"<form><name>a&amp;b</name><caption>&lt;c&gt;</caption><helpid>1</helpid></form>"_s)));
    }

    // A form whose line is longer than the tree is wide: the window opens
    // wider, within the screen, and no line is cut (a tree scrolls instead).
    void longLinesShowWhole()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        // A map with one form whose name and caption make a long line in the forms tree.
        QVERIFY(TestSupport::writeAll(copy.folder + u"helpcontextid.xml"_s,
                                      utf16Bytes(mapText(u"<form><name>frmTransactionImportSettings</name><caption>Settings of "
                                                         "the bank statement import</caption><helpid>1</helpid></form>"_s))));
        ScopedScriptedDialogs script;
        int width = 0;
        int most = 0;
        QStringList cut;
        show(copy, script, [&](QDialog &form) {
            width = form.frameGeometry().width();
            most = form.screen()->availableGeometry().width();
            for (TreeView *tree : {topics(form), forms(form)})
                if (tree->header()->sectionSize(0) < static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(0))
                    cut << tree->objectName();
        });
        QCOMPARE(script.messages(), QStringList());
        // The window must open wider than the 10000 twips it is held to as its least width.
        QVERIFY2(width > FormPlacement::twipsToPixels(10000), qPrintable(QString::number(width)));
        QVERIFY(width <= most);
        QCOMPARE(cut, QStringList());
    }

    // A window made smaller than 10000 by 4000 twips springs back.
    void leastSize()
    {
        ProjectCopy copy;
        QVERIFY(copy.loaded());
        ScopedScriptedDialogs script;
        QSize size;
        show(copy, script, [&](QDialog &form) {
            // The window is shrunk well below its least size; processing events lets it react
            // before the size is read.
            form.resize(100, 50);
            QCoreApplication::processEvents();
            size = form.size();
        });
        QVERIFY(size.width() >= FormPlacement::twipsToPixels(10000));
        QVERIFY(size.height() >= FormPlacement::twipsToPixels(4000));
    }

    // ---- the record dialog ----

    // The checks in order, on the texts as typed; a refusal keeps the
    // dialog open and the record as it was.
    void recordChecks_data()
    {
        // Each row types name, caption and number into the record dialog. An empty message means
        // the texts are accepted; otherwise it is the one refusal expected.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        const QString typed = u"Name and ID values must be typed down!"_s;
        const QString letters = u"Form name can include only letters and digits!"_s;
        const QString start = u"Form name must start with letter!"_s;
        const QString digits = u"Context help ID can include only digits!"_s;
        const QString nonZero = u"Context help ID must start with non-zero!"_s;
        // '-' and '_' are accepted after the first character, and an empty caption is accepted.
        QTest::newRow("accepted") << u"frm-Main_2"_s << u"Main window"_s << u"10"_s << QString();
        QTest::newRow("empty caption") << u"Opts"_s << QString() << u"7"_s << QString();
        QTest::newRow("empty name") << QString() << u"c"_s << u"1"_s << typed;
        QTest::newRow("empty number") << u"a"_s << u"c"_s << QString() << typed;
        QTest::newRow("underscore first") << u"_x"_s << u"c"_s << u"1"_s << start;
        QTest::newRow("digit first") << u"1x"_s << u"c"_s << u"1"_s << start;
        QTest::newRow("blank") << u"a b"_s << u"c"_s << u"1"_s << letters;
        // The name is checked as typed, with no trimming, so a trailing blank is refused.
        QTest::newRow("blank at the end, not trimmed") << u"ab "_s << u"c"_s << u"1"_s << letters;
        // An accented letter is refused, so only ASCII letters pass.
        QTest::newRow("letter beyond ASCII") << u"\u00e9"_s << u"c"_s << u"1"_s << letters;
        QTest::newRow("markup in caption") << u"a"_s << u"a&b"_s << u"1"_s
                                           << u"Form caption may not include \"&\", \"<\", \">\" characters!"_s;
        QTest::newRow("letter in number") << u"a"_s << u"c"_s << u"12a"_s << digits;
        QTest::newRow("zero") << u"a"_s << u"c"_s << u"0"_s << nonZero;
        // "0" and "012" both fail the non-zero rule, so the number may not start with 0.
        QTest::newRow("leading zero") << u"a"_s << u"c"_s << u"012"_s << nonZero;
        // Every field here is wrong, and only the name's first-character message appears, so the
        // name's checks come before the caption and number.
        QTest::newRow("name checked before caption") << u"1a"_s << u"<"_s << u"x"_s << start;
    }
    void recordChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, number);
        QFETCH(QString, message);
        cContextHelp record;
        // The record starts as "old", an empty caption and 5, the values a refusal must leave.
        record.setTag(u"old"_s);
        record.setID(u"5"_s);
        cOKorCancel result;
        // Change starts as true, so refusal rows prove the dialog itself sets it to false.
        result.setChange(true);
        frmContextHelpRecord form(nullptr);
        form.Form(record);
        form.OKorCancel(result);
        ScopedScriptedDialogs script;
        bool open = false;
        QString shownName;
        script.onForm([&](QDialog &dialog) {
            // The name box is read before typing, showing that the record's Tag fills it.
            shownName = control<QLineEdit>(dialog, "txtName")->text();
            control<QLineEdit>(dialog, "txtName")->setText(name);
            control<QLineEdit>(dialog, "txtCaption")->setText(caption);
            control<QLineEdit>(dialog, "txtID")->setText(number);
            press(dialog, "cmdInsert");
            // Visibility is read right after the press: an accepted record closes the dialog and a
            // refusal keeps it open.
            open = dialog.isVisible();
        });
        dialogs().showModal(form);
        QCOMPARE(shownName, u"old"_s);
        if (message.isEmpty()) {
            QCOMPARE(script.messages(), QStringList());
            QVERIFY(!open);
            QVERIFY(result.Change());
            // The record holds exactly the typed texts, with nothing trimmed or changed.
            QCOMPARE(record.Tag() + u'|' + record.Caption() + u'|' + record.ID(), name + u'|' + caption + u'|' + number);
        } else {
            QCOMPARE(script.messages(), QStringList{message});
            QCOMPARE(messageStyle(script, 0), Dialogs::OKOnly | Dialogs::Exclamation);
            QVERIFY(open);
            QVERIFY(!result.Change());
            // The empty middle part is the record's caption, which was never set.
            QCOMPARE(record.Tag() + u'|' + record.Caption() + u'|' + record.ID(), u"old||5"_s);
        }
    }

    // The record's values are shown; Cancel after changes leaves it.
    void recordCancel()
    {
        cContextHelp record;
        record.setTag(u"frmMain"_s);
        record.setCaption(u"Main"_s);
        record.setID(u"10"_s);
        // The result keeps its default here; the test expects Change to be false after Cancel.
        cOKorCancel result;
        frmContextHelpRecord form(nullptr);
        form.Form(record);
        form.OKorCancel(result);
        ScopedScriptedDialogs script;
        QStringList values;
        script.onForm([&](QDialog &dialog) {
            QCOMPARE(dialog.windowTitle(), u"Form Context Help Properties"_s);
            for (const char *box : {"txtName", "txtCaption", "txtID"}) {
                values << control<QLineEdit>(dialog, box)->text();
                // Each box is read and then overwritten with "x1", so Cancel is tested after real
                // edits.
                control<QLineEdit>(dialog, box)->setText(u"x1"_s);
            }
            press(dialog, "cmdCancel");
        });
        dialogs().showModal(form);
        QCOMPARE(values, (QStringList{u"frmMain"_s, u"Main"_s, u"10"_s}));
        QVERIFY(!result.Change());
        // The record keeps its first values despite the edits.
        QCOMPARE(record.Tag() + record.Caption() + record.ID(), u"frmMainMain10"_s);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_contexthelp)
#include "tst_contexthelp.moc"
