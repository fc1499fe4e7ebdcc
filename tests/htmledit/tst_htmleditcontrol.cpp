/*
 * Drives one shown HtmlEditControl through Qt Test, with the EditPage helpers loading markup into
 * it, focusing it and reading the page back. In the markup given to EditPage::load and returned by
 * EditPage::marked, "|" is a collapsed caret and "[...]" a selection. Each slot acts through keys
 * sent to the control's input target, through scripts evaluated in the page, or through the
 * control's own HtmlDocument mirror. It then compares the page's body with the mirror, and checks
 * undo status, change state or signals. One control lives for the whole run, and each slot loads
 * its own page into it. A receiver object, made anew for each slot, owns the slot's signal
 * connections, and cleanup clears the base URL and context menu so that the next slot starts
 * without them.
 */
#include "support/EditPage.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditBridge.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlEditPage.h"
#include "platform/htmledit/HtmlFindBar.h"
#include "platform/htmledit/HtmlLoadGuard.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/sys/EventWait.h"
#include "platform/ui/QtDialogs.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

using namespace HtmlEditCommand;

namespace {

// Opens the page's navigation decisions to the test.
class NavigationProbe : public HtmlEditPage
{
public:
    using HtmlEditPage::HtmlEditPage;
    using HtmlEditPage::acceptNavigationRequest;
    using HtmlEditPage::createWindow;
};

} // namespace

// The control's behaviour around its page: undo, keys, input, files, safety,
// menus, find, paste and drop.
class tst_HtmlEditControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Undo: script changes, typing, caret moves, cuts, the page's own undo key, and grouping of
    // changes into one step.
    void undoScriptChange();
    void undoTyping();
    void undoTypingThenScriptChange();
    void caretMoveEndsTypingStep();
    void undoNewParagraph();
    void cutIsOneUndoStep();
    void pageUndoKeyUsesOwnStack();
    void gestureIsOneUndoStep();
    void repairsJoinTheGesturesStep();
    void typingOverBlocksGoesOnInOneStep();

    // Input: caret and focus, format at the caret, parsing mode, key hooks, and how input is
    // ordered against passes.
    void typingInEmptyParagraph();
    void typingAfterKeyboardFocus();
    void typingGoesOnAfterFocusLeft_data();
    void typingGoesOnAfterFocusLeft();
    void formatAtCaretAppliesToTyping_data();
    void formatAtCaretAppliesToTyping();
    void pageIsInQuirksMode();
    void keyHookCancelsKey();
    void typingRaisesDisplayChanged();
    void inputWaitsForPass();

    // Saving, the saved mark and change state, undo's floor, and the base URL.
    void saveDocument();
    void saveDoesNotWaitForThePage();
    void pageTextIsTheMirrorsWhileItIsThePage_data();
    void pageTextIsTheMirrorsWhileItIsThePage();
    void changeSinceTheSaveIsKnownWithoutAsking();
    void markTakenByAReadLeavesTheNextMarkAlone();
    void saveFailureKeepsChangedState();
    void changeToldDuringTheSaveMarkStaysChanged();
    void undoStopsAtBuiltPage();
    void baseUrlResolvesImages();

    // What the page may run or fetch, and where it may navigate.
    void pageScriptDoesNotRun();
    void remoteLoadsAreRefused();
    void loadGuard_data();
    void loadGuard();
    void navigationIsRefused();

    // Context menu, find bar, and handing paste and drop to the program.
    void contextMenu();
    void findBar();
    void closingFindBarKeepsMatch();
    void pasteIsHandedOver();
    void pasteWithoutReceiverInsertsText();
    void keysAfterAPasteLandAfterIt();
    void dropIsHandedOver();

private:
    // Focuses the page and sends each character of text as a key click.
    void type(const QString &text);

    // Shared by every slot: it is created in initTestCase and destroyed in cleanupTestCase, so a
    // slot that loads no page of its own sees what the previous slot left.
    std::unique_ptr<EditPage::Control> control;
    // Context object for each slot's connections to the control. Its lambdas capture the slot's
    // locals by reference, so they must be disconnected before those locals are gone.
    std::unique_ptr<QObject> receiver;
};

void tst_HtmlEditControl::initTestCase()
{
    // Made once for the run; every slot loads its own page into it.
    control = EditPage::shownControl();
}

void tst_HtmlEditControl::cleanupTestCase()
{
    // Ends the control within the test case instead of leaving it to the test object's
    // destruction.
    control.reset();
}

void tst_HtmlEditControl::init()
{
    // A fresh receiver per slot, so connections never outlive the slot that made them.
    receiver = std::make_unique<QObject>();
}

void tst_HtmlEditControl::cleanup()
{
    // Deleting the receiver drops every connection the finished slot made to the control's
    // signals.
    receiver.reset();
    // In the shown slots only baseUrlResolvesImages sets a base. The check skips the call when
    // none is set, since setting the base makes the control work again, as the waitWhileBusy call
    // in that slot shows.
    if (!control->baseUrl().isEmpty())
        control->setBaseUrl(QString());
    // contextMenu sets items from its handler; empty lists leave the next slot with no menu of its
    // own.
    control->setContextMenu({}, {});
}

void tst_HtmlEditControl::type(const QString &text)
{
    // Focus comes first so that the clicks reach the page's editing and not whatever widget last
    // held the focus.
    EditPage::focus(*control);
    QTest::keyClicks(control->inputTarget(), text);
}

void tst_HtmlEditControl::undoScriptChange()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    HtmlDocument &document = control->document();
    // A change made through the mirror is an undo step just like typing: one Undo removes the
    // whole appended paragraph.
    HtmlNode *paragraph = document.createElement(QStringLiteral("p"));
    paragraph->appendChild(document.createTextNode(QStringLiteral("b")));
    document.body()->appendChild(paragraph);
    // Command states are compared as ints; Available, Disabled and Latched come from
    // HtmlEditCommand.
    QCOMPARE(control->queryStatus(Undo), int(Available));
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>b</p>"));

    control->execCommand(Undo);
    // Undo restores the caret as well as the markup: it is back after "a".
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a|</p>"));
    // Both the page and the mirror must show the undone state.
    QCOMPARE(control->document().body()->innerHTML(), QStringLiteral("<p>a</p>"));
    // Loading is not itself undoable, so one undo empties the stack.
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
    QCOMPARE(control->queryStatus(Redo), int(Available));

    control->execCommand(Redo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>b</p>"));
}

void tst_HtmlEditControl::undoTyping()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    // Keys typed in a row make one step: a single Undo takes back both "x" and "y".
    type(QStringLiteral("xy"));
    // Keys reach the page asynchronously, so the comparison waits up to the limit.
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>axy</p>"), TestSupport::WaitLimit);
    control->execCommand(Undo);
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a|</p>"));
    control->execCommand(Redo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>axy</p>"));
}

void tst_HtmlEditControl::undoTypingThenScriptChange()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"), TestSupport::WaitLimit);
    // Setting "className" through the mirror shows in the page as class="print". As a change after
    // typing, it is its own step: the first undo removes the class, and the second removes "x".
    control->document().body()->firstChild()->setAttribute(QStringLiteral("className"), QStringLiteral("print"));
    QCOMPARE(control->queryStatus(Undo), int(Available));
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p class=\"print\">ax</p>"));

    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"));
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
}

void tst_HtmlEditControl::caretMoveEndsTypingStep()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"), TestSupport::WaitLimit);
    // Moving the caret closes the typing step. "y" typed at the new caret is a separate step, so
    // undo goes "ayx" to "ax" to "a".
    QTest::keyClick(control->inputTarget(), Qt::Key_Left);
    WAIT_COMPARE(EditPage::marked(*control), QStringLiteral("<p>a|x</p>"), TestSupport::WaitLimit);
    type(QStringLiteral("y"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ayx</p>"), TestSupport::WaitLimit);

    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"));
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
}

void tst_HtmlEditControl::undoNewParagraph()
{
    EditPage::load(*control, QStringLiteral("<p>ab|</p>"));
    EditPage::focus(*control);
    QTest::keyClick(control->inputTarget(), Qt::Key_Return);
    // Only the prefix is checked, because the content of the new empty paragraph is left to the
    // page.
    WAIT_VERIFY(EditPage::body(*control).startsWith(QStringLiteral("<p>ab</p><p>")), TestSupport::WaitLimit);
    control->execCommand(Undo);
    // One undo joins the paragraphs again and puts the caret back at the end of "ab".
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>ab|</p>"));
}

// Cut after typing: one undo takes back the cut alone, the next the typing.
void tst_HtmlEditControl::cutIsOneUndoStep()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p><p>bc</p>"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p><p>bc</p>"), TestSupport::WaitLimit);
    // Selects from offset 1 in the text "ax" to offset 1 in "bc". The cut removes "x", the
    // paragraph break and "b", leaving "<p>ac</p>".
    EditPage::evaluate(*control, QStringLiteral("getSelection().setBaseAndExtent(document.body.firstChild.firstChild, 1,"
                                                " document.body.lastChild.firstChild, 1)"));
    control->execCommand(Cut);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ac</p>"));
    QCOMPARE(control->queryStatus(Undo), int(Available));

    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p><p>bc</p>"));
    // The mirror follows the undo as well as the page.
    QCOMPARE(control->document().body()->innerHTML(), QStringLiteral("<p>ax</p><p>bc</p>"));
    control->execCommand(Redo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ac</p>"));
    // After the redo the cut is back; two undos take out the cut, then the typed "x".
    control->execCommand(Undo);
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>bc</p>"));
}

void tst_HtmlEditControl::pageUndoKeyUsesOwnStack()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"), TestSupport::WaitLimit);
    // Ctrl+Z sent to the page is taken by the control's own undo, since afterwards the control
    // reports Redo as Available.
    QTest::keyClick(control->inputTarget(), Qt::Key_Z, Qt::ControlModifier);
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"), TestSupport::WaitLimit);
    QCOMPARE(control->queryStatus(Redo), int(Available));
}

// However many calls a gesture takes, what it changed goes back with one
// undo, and comes again with one redo.
void tst_HtmlEditControl::gestureIsOneUndoStep()
{
    EditPage::load(*control, QStringLiteral("<p>a[bc]d</p>"));
    {
        // While the Gesture lives, every change joins one step; the braces end it, closing the
        // step before the page is read.
        const HtmlEditControl::Gesture gesture(*control);
        control->execCommand(Bold);
        control->document().body()->firstChild()->setAttribute(QStringLiteral("className"), QStringLiteral("print"));
    }
    // The journal reaches the page.
    control->selection().type();
    const QString done = EditPage::body(*control);
    // Bold over "[bc]" wraps it in strong, and the attribute call adds the class; both belong to
    // the gesture's step.
    QCOMPARE(done, QStringLiteral("<p class=\"print\">a<strong>bc</strong>d</p>"));
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>abcd</p>"));
    // One undo reverts both calls, and nothing older is left to undo.
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
    control->execCommand(Redo);
    QCOMPARE(EditPage::body(*control), done);
    // One redo brought back all of it, so Redo is spent.
    QCOMPARE(control->queryStatus(Redo), int(Disabled));
}

// Repairs after typing go back with it; repairs after an undo leave the
// page that redo gives alone.
void tst_HtmlEditControl::repairsJoinTheGesturesStep()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ax</p>"), TestSupport::WaitLimit);
    const auto repair = [this](const QString &output) {
        // While the Repairs object lives, changes join the step before them instead of making
        // their own. After typing "x", the "print" repair joins the typing step. After an undo,
        // the "online" repair adds no step, and the redo stack is left as it was.
        const HtmlEditControl::Repairs repairs(*control);
        control->document().body()->firstChild()->setAttribute(QStringLiteral("className"), output);
        // Same selection read as in gestureIsOneUndoStep, made here while the Repairs object still
        // lives.
        control->selection().type();
    };
    repair(QStringLiteral("print"));
    control->execCommand(Undo);
    // One undo took back both the typed "x" and the "print" class.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
    repair(QStringLiteral("online"));
    // The repair after the undo made no new step, and the redo stack survived it.
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
    QCOMPARE(control->queryStatus(Redo), int(Available));
    control->execCommand(Redo);
    // Redo gives the page as it was before the undo, with the "print" class and not "online".
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p class=\"print\">ax</p>"));
}

// Letters typed over a selection that reaches into another block are one
// step with the letters typed after them.
void tst_HtmlEditControl::typingOverBlocksGoesOnInOneStep()
{
    // The selection runs from "b" into the next paragraph through "c". Typing "x" deletes it and
    // merges the blocks into "<p>axd</p>", and "y" joins the same step, so one undo restores both
    // paragraphs.
    EditPage::load(*control, QStringLiteral("<p>a[b</p><p>c]d</p>"));
    type(QStringLiteral("xy"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>axyd</p>"), TestSupport::WaitLimit);
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ab</p><p>cd</p>"));
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
    control->execCommand(Redo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>axyd</p>"));
    QCOMPARE(control->queryStatus(Redo), int(Disabled));
}

void tst_HtmlEditControl::typingInEmptyParagraph()
{
    EditPage::load(*control, QStringLiteral("<p>a</p><p></p>"));
    // The caret is placed inside the empty paragraph, at offset 0, so the typed letter lands there
    // and not at the end of "a".
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.lastChild, 0)"));
    type(QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>x</p>"), TestSupport::WaitLimit);
}

// Focus that comes back to the page from the keyboard, not a click, with the
// caret set while another control had it: the page shows its caret where it
// was and takes what is typed there.
void tst_HtmlEditControl::typingAfterKeyboardFocus()
{
    // The page is focused first so that the line edit below really takes the focus away from it.
    EditPage::focus(*control);
    QLineEdit elsewhere(control.get());
    elsewhere.show();
    elsewhere.setFocus();
    // Waits until the page itself sees that the focus has gone.
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.hasFocus())")), QStringLiteral("false"), TestSupport::WaitLimit);
    // The caret is set while another control has the focus.
    EditPage::load(*control, QStringLiteral("<p>a</p><p>ab|</p>"));

    EditPage::focus(*control);
    // Waits until the body is the focused element, that is, until the page has taken the focus
    // back.
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.body.matches(':focus'))")),
                              QStringLiteral("true"), TestSupport::WaitLimit);
    // The caret is still where the load put it.
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a</p><p>ab|</p>"));
    QTest::keyClicks(control->inputTarget(), QStringLiteral("xy"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>abxy</p>"), TestSupport::WaitLimit);
}

// Focus that leaves and comes back by the keyboard, a spell in browse mode
// or a new page between must still leave typing at the caret.
void tst_HtmlEditControl::typingGoesOnAfterFocusLeft_data()
{
    // Each row names what happens between the two typed keys.
    QTest::addColumn<QString>("between");
    QTest::newRow("another control had the focus") << "elsewhere";
    QTest::newRow("browse mode between") << "browse";
    QTest::newRow("a page written while the focus stayed") << "write";
}

void tst_HtmlEditControl::typingGoesOnAfterFocusLeft()
{
    QFETCH(QString, between);
    EditPage::load(*control, QStringLiteral("<p>a</p><p>ab|</p>"));
    EditPage::focus(*control);
    // Typing "x" first puts the caret to use before the interruption.
    QTest::keyClicks(control->inputTarget(), QStringLiteral("x"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>abx</p>"), TestSupport::WaitLimit);

    // Made for every row, so that it lives to the end of the slot, but only shown and focused in
    // the "elsewhere" row.
    QLineEdit elsewhere(control.get());
    if (between == QLatin1String("browse")) {
        // Browse mode is turned on and straight off again.
        control->setBrowseMode(true);
        control->setBrowseMode(false);
    } else if (between == QLatin1String("write")) {
        // The same text is loaded again, with the caret after "x", while the page keeps the focus.
        EditPage::load(*control, QStringLiteral("<p>a</p><p>abx|</p>"));
    } else {
        elsewhere.show();
        elsewhere.setFocus();
        WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.hasFocus())")), QStringLiteral("false"),
                     TestSupport::WaitLimit);
    }

    EditPage::focus(*control);
    // Whatever came between, "y" must land right after "x".
    QTest::keyClicks(control->inputTarget(), QStringLiteral("y"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>a</p><p>abxy</p>"), TestSupport::WaitLimit);
}

void tst_HtmlEditControl::formatAtCaretAppliesToTyping_data()
{
    // The command is stored as an int code; "typed" is the body expected after typing "xy".
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("typed");
    QTest::newRow("bold") << int(Bold) << "<p>a<strong>xy</strong></p>";
    QTest::newRow("italic") << int(Italic) << "<p>a<em>xy</em></p>";
    QTest::newRow("underline") << int(Underline) << "<p>a<u>xy</u></p>";
}

void tst_HtmlEditControl::formatAtCaretAppliesToTyping()
{
    QFETCH(int, command);
    QFETCH(QString, typed);
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    // At a collapsed caret the command changes no markup but is latched, so the next typed letters
    // take the format.
    control->execCommand(command);
    QCOMPARE(control->queryStatus(command), int(Latched));
    type(QStringLiteral("xy"));
    WAIT_COMPARE(EditPage::body(*control), typed, TestSupport::WaitLimit);
    // It stays latched after typing, because the caret now sits inside the formatted text.
    QCOMPARE(control->queryStatus(command), int(Latched));
    control->execCommand(Undo);
    // One undo removes both the typed text and its format element.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
}

// Also with a doctype, so that a paragraph may hold a table.
void tst_HtmlEditControl::pageIsInQuirksMode()
{
    // A page given with a doctype still parses in quirks mode ("BackCompat"), where the table
    // stays inside the paragraph.
    control->setDocumentHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body><p>a<table><tbody><tr><td>x</td></tr></tbody>"
                             "</table></p></body></html>"));
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.compatMode")), QStringLiteral("BackCompat"));
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a<table><tbody><tr><td>x</td></tr></tbody></table></p>"));
    // The mirror agrees with the page: the table is the paragraph's last child, with its tag name
    // in upper case.
    QCOMPARE(control->document().body()->firstChild()->lastChild()->tagName(), QStringLiteral("TABLE"));
}

void tst_HtmlEditControl::keyHookCancelsKey()
{
    EditPage::load(*control, QStringLiteral("<p>-|</p>"));
    QList<int> seen;
    // The handler gets each key with a pointer to a cancel flag; setting the flag stops that key
    // from reaching the page.
    connect(control.get(), &HtmlEditControl::keyDown, receiver.get(),
            [&](int key, Qt::KeyboardModifiers, bool *cancel) {
                seen.append(key);
                *cancel = key == Qt::Key_X;
            });
    type(QStringLiteral("axb"));
    // "x" was cancelled, so only "a" and "b" follow the "-".
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>-ab</p>"), TestSupport::WaitLimit);
    // Every key is reported, including the cancelled one, in the order typed.
    QCOMPARE(seen, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B}));
}

void tst_HtmlEditControl::typingRaisesDisplayChanged()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    // The load's own work is finished first, so the signals that follow come from the typing.
    WAIT_VERIFY(!control->isBusy(), TestSupport::WaitLimit);
    bool sawTyping = false;
    connect(control.get(), &HtmlEditControl::displayChanged, receiver.get(), [&] {
        // The mirror is read inside the handler, so the signal must come only after the mirror
        // holds the typed text; one such signal is enough.
        sawTyping = sawTyping || control->document().body()->innerText() == QStringLiteral("ax");
    });
    type(QStringLiteral("x"));
    WAIT_VERIFY(sawTyping, TestSupport::WaitLimit);
}

// A key pressed while a pass runs reaches the page only after the pass.
void tst_HtmlEditControl::inputWaitsForPass()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    EditPage::focus(*control);
    QStringList pageInPass;
    // Runs during a pass. The first time, it presses Y from inside the pass and records the page
    // and the mirror at once.
    connect(control.get(), &HtmlEditControl::displayChanged, receiver.get(), [&] {
        if (!pageInPass.isEmpty())
            return;
        QTest::keyClick(control->inputTarget(), Qt::Key_Y);
        pageInPass.append(EditPage::body(*control));
        pageInPass.append(control->document().body()->innerHTML());
    });
    QTest::keyClick(control->inputTarget(), Qt::Key_X);
    // "y" lands after "x" once the pass is over.
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>axy</p>"), TestSupport::WaitLimit);
    QCOMPARE(pageInPass.size(), 2);
    // During the pass the page did not have the "y" yet: the key waited.
    QVERIFY(!pageInPass.at(0).contains(QLatin1Char('y')));
    // During the pass the page and the mirror hold the same body.
    QCOMPARE(pageInPass.at(0), pageInPass.at(1));
}

void tst_HtmlEditControl::saveDocument()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vellumor_temp.html"));
    EditPage::load(*control, QStringLiteral("<p>a</p>"));
    // A freshly loaded page counts as unchanged.
    QVERIFY(!control->isChanged());
    // Places the caret after "a", so that later typing appends to it.
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    QVERIFY(control->isChanged());
    // A longer page saved before: none of it is left.
    QVERIFY(TestSupport::writeAll(path, QByteArray(500, 'x')));

    // Saves the pageText snapshot to the path. Success clears the changed state.
    QVERIFY(control->saveDocument(path, control->pageText()));
    // The file holds exactly the document element's markup, with no doctype, including the title
    // the mirror set.
    QCOMPARE(TestSupport::readAll(path),
             QByteArray("<html><head></head><body><p title=\"t\">a</p></body></html>"));
    QVERIFY(!control->isChanged());
    // Typing after the save makes the page changed again.
    type(QStringLiteral("b"));
    WAIT_VERIFY(control->isChanged(), TestSupport::WaitLimit);
}

// Marking the page saved changes no user data: the save hands the mark to
// the page and returns without waiting (no event loop runs in it), and the
// next read of the page takes the page's answer in.
void tst_HtmlEditControl::saveDoesNotWaitForThePage()
{
    QTemporaryDir folder;
    EditPage::load(*control, QStringLiteral("<p>a</p>"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    const HtmlEditControl::PageText text = control->pageText();
    QVERIFY(control->isChanged());
    bool loopRan = false;
    // A zero-delay timer fires only when the event loop runs, so loopRan shows whether any call
    // has spun it.
    QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
    // scriptsSent counts the scripts the control has sent to the page; the slot compares against
    // this starting count.
    const int sent = control->scriptsSent();

    QVERIFY(control->saveDocument(folder.filePath(QStringLiteral("vellumor_temp.html")), text));

    // saveDocument returned without running the event loop.
    QVERIFY(!loopRan);
    // The save sent exactly one script, the mark.
    QCOMPARE(control->scriptsSent(), sent + 1);
    // Reading the change state ran the event loop to take in the mark's answer; loopRan is true
    // afterwards.
    QVERIFY(!control->isChanged());
    QVERIFY(loopRan);
    // The mark's answer brought the page: reading it asks the page nothing more.
    QCOMPARE(control->scriptsSent(), sent + 1);
}

// The mirror that is the page as it last told of itself gives the page's
// text and state without asking the page; one holding a change of its own
// on its way asks, once the change has reached the page.
void tst_HtmlEditControl::pageTextIsTheMirrorsWhileItIsThePage_data()
{
    // With pending false, isChanged is called before pageText, bringing the mirror level with the
    // page. With pending true, the mirror's change is still on its way when pageText is called.
    QTest::addColumn<bool>("pending");
    QTest::newRow("mirror is the page") << false;
    QTest::newRow("own change on its way") << true;
}

void tst_HtmlEditControl::pageTextIsTheMirrorsWhileItIsThePage()
{
    QFETCH(bool, pending);
    // The markup holds an entity, a line break and a table, so the text must keep the browser's
    // own serialization.
    EditPage::load(*control, QStringLiteral("<p>a &amp; b<br>c</p><table><tbody><tr><td>d</td></tr></tbody></table>"));
    // The title holds quotes, an ampersand and angle brackets, to exercise attribute escaping.
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("\"t\" & <u>"));
    if (!pending)
        QVERIFY(control->isChanged());
    const int sent = control->scriptsSent();

    const HtmlEditControl::PageText text = control->pageText();

    // Scripts are sent only when the mirror's own change had not yet reached the page.
    QCOMPARE(control->scriptsSent() > sent, pending);
    const qint64 version = control->document().version();
    // The text is tagged with the mirror's version at the time it was read.
    QCOMPARE(text.version, version);
    QCOMPARE(text.html, EditPage::evaluate(*control, QStringLiteral("document.documentElement.outerHTML")));
    // The serialized attribute escapes the quotes and the ampersand but leaves the angle brackets,
    // as HTML serialization does.
    QVERIFY(text.html.contains(QStringLiteral("title=\"&quot;t&quot; &amp; <u>\"")));
}

// Whether the page changed since it was marked saved, as far as it has
// told: nothing while the mark is on its way, a key typed after it once told.
void tst_HtmlEditControl::changeSinceTheSaveIsKnownWithoutAsking()
{
    QTemporaryDir folder;
    EditPage::load(*control, QStringLiteral("<p>a</p>"));
    // Places the caret after "a" for the typing below.
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    const HtmlEditControl::PageText text = control->pageText();
    const int sent = control->scriptsSent();
    QVERIFY(control->saveDocument(folder.filePath(QStringLiteral("vellumor_temp.html")), text));
    QVERIFY(!control->changedSinceSaved());
    // The save sent the mark, and asking about changes sent nothing more.
    QCOMPARE(control->scriptsSent(), sent + 1);
    type(QStringLiteral("b"));
    // Once the page tells of the typed key, a change since the save is reported, and the page
    // counts as changed again.
    WAIT_VERIFY(control->changedSinceSaved(), TestSupport::WaitLimit);
    QVERIFY(control->isChanged());
}

// A read takes a save's mark in as soon as its answer comes, before the
// event loop gets to the mark's own end: that end is the taken mark's, not
// the one of a save made meanwhile, which asks the page nothing before its
// mark; that mark is taken once answered, and the page stays in use.
void tst_HtmlEditControl::markTakenByAReadLeavesTheNextMarkAlone()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vellumor_temp.html"));
    EditPage::load(*control, QStringLiteral("<p>a</p>"));
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    // The first save sends its mark.
    QVERIFY(control->saveDocument(path, control->pageText()));
    // A read of the mirror: per the comment above, it takes in the first mark's answer before the
    // event loop reaches that mark's end.
    QVERIFY(control->document().body());
    const int sent = control->scriptsSent();

    QVERIFY(control->saveDocument(path, control->pageText()));
    // The second save sends only its own mark and asks the page nothing before it.
    QCOMPARE(control->scriptsSent(), sent + 1);
    // Lets the first mark's end run; it must not end the second mark.
    QCoreApplication::processEvents();

    QVERIFY(!control->changedSinceSaved());
    QVERIFY(!control->isChanged());
    // Both saves wrote the same unchanged page.
    QCOMPARE(TestSupport::readAll(path), QByteArray("<html><head></head><body><p title=\"t\">a</p></body></html>"));
    type(QStringLiteral("b"));
    WAIT_VERIFY(control->isChanged(), TestSupport::WaitLimit);
    // The page is still in use: typing lands at the caret after "a".
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p title=\"t\">ab</p>"));
}

// The page changes as the save marks it, and tells of it before the mark's
// answer comes: the mirror is not the page the answer brought, and the page
// counts as changed.
void tst_HtmlEditControl::changeToldDuringTheSaveMarkStaysChanged()
{
    QTemporaryDir folder;
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    const HtmlEditControl::PageText text = control->pageText();
    // Wraps vellumorEdit.markSaved once. The wrapper restores the original, calls it, then appends
    // "typed" to the first paragraph, so the page changes in the same call that marks it saved.
    EditPage::evaluate(*control, QStringLiteral(
        "(function () { const mark = vellumorEdit.markSaved; vellumorEdit.markSaved = function (...values) {"
        " vellumorEdit.markSaved = mark; const answer = mark.apply(this, values);"
        " document.querySelector('p').append('typed'); return answer; }; })()"));
    EditPage::body(*control);
    QObject context;
    // When the bridge reports that the page changed, answerScripts is called again with -1; the
    // call sits in this handler, so it runs only after the change has been told.
    connect(control->findChild<HtmlEditBridge *>(), &HtmlEditBridge::changed, &context,
            [this] { control->answerScripts(-1); });
    // Set before the save, so the mark's script is sent under this setting.
    control->answerScripts(0, HtmlPageScripts::Unanswered::AnsweredLater);
    QVERIFY(control->saveDocument(folder.filePath(QStringLiteral("vellumor_temp.html")), text));
    // The change told during the mark keeps the page changed, though the save succeeded.
    QVERIFY(control->isChanged());
    // The mirror holds the text the wrapper appended.
    QCOMPARE(control->document().body()->firstChild()->innerText(), QStringLiteral("abtyped"));
}

// The program sets a page, builds it and saves it: that is where undo stops.
void tst_HtmlEditControl::undoStopsAtBuiltPage()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("vellumor_temp.html"));
    // A bare page is set, a paragraph is built through the mirror, and then the page is saved.
    control->setDocumentHtml(QStringLiteral("<html><head></head><body></body></html>"));
    HtmlDocument &document = control->document();
    HtmlNode *paragraph = document.createElement(QStringLiteral("p"));
    paragraph->appendChild(document.createTextNode(QStringLiteral("a")));
    document.body()->appendChild(paragraph);
    QVERIFY(control->saveDocument(path, control->pageText()));
    // Neither the set page nor the building is undoable once saved.
    QCOMPARE(control->queryStatus(Undo), int(Disabled));

    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    type(QStringLiteral("b"));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>ab</p>"), TestSupport::WaitLimit);
    // A second save after typing "b" does not stop undo from taking "b" back.
    QVERIFY(control->saveDocument(path, control->pageText()));
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
    // After undoing past the last save, the page differs from the file again.
    QVERIFY(control->isChanged());
    // Undo stops at the built page; the building itself cannot be undone.
    QCOMPARE(control->queryStatus(Undo), int(Disabled));
}

void tst_HtmlEditControl::saveFailureKeepsChangedState()
{
    QTemporaryDir folder;
    EditPage::load(*control, QStringLiteral("<p>a</p>"));
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    // The "missing" folder does not exist, so the file cannot be written and the save reports
    // failure.
    QVERIFY(!control->saveDocument(folder.filePath(QStringLiteral("missing/page.html")), control->pageText()));
    // A failed save leaves the page changed.
    QVERIFY(control->isChanged());
}

void tst_HtmlEditControl::baseUrlResolvesImages()
{
    QTemporaryDir folder;
    // A 3 by 2 image, so a natural width of 3 shows that the file was loaded from the folder.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(folder.filePath(QStringLiteral("a.png"))));
    // The base is given as a plain folder path, and baseUrl returns it as given.
    control->setBaseUrl(folder.path());
    QCOMPARE(control->baseUrl(), folder.path());
    EditPage::load(*control, QStringLiteral("<p><img src=\"a.png\"></p>"));
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.images[0].naturalWidth)")), QStringLiteral("3"), TestSupport::WaitLimit);
    // The mirror keeps the relative source as written, not resolved against the base.
    QCOMPARE(control->document().body()->firstChild()->firstChild()->getAttribute(QStringLiteral("src")), QStringLiteral("a.png"));

    // Setting the base again keeps the page.
    control->document().body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("image"));
    // The same folder with a trailing slash counts as a new base: the control works until it is no
    // longer busy.
    control->setBaseUrl(folder.path() + QLatin1Char('/'));
    control->waitWhileBusy();
    // The title set just before survives, so the page was not rebuilt from older text.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p title=\"image\"><img src=\"a.png\"></p>"));
    // The page's base URI is the folder's file URL with the trailing slash.
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.baseURI")),
             QUrl::fromLocalFile(folder.path() + QLatin1Char('/')).toString());
}

void tst_HtmlEditControl::pageScriptDoesNotRun()
{
    // Both the inline script and the image's error handler would write "ran" if either ran.
    EditPage::load(*control, QStringLiteral("<p id=\"a\">x</p><script>document.getElementById('a').textContent = 'ran';</script>"
                             "<img src=\"missing.png\" onerror=\"document.getElementById('a').textContent = 'ran';\">"));
    // Waits until the missing image has finished failing, so its error handler would have had its
    // chance.
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.images[0].complete)")), QStringLiteral("true"), TestSupport::WaitLimit);
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.getElementById('a').textContent")), QStringLiteral("x"));
}

// A request that got out would wait for an answer forever; a refused one fails at once.
void tst_HtmlEditControl::remoteLoadsAreRefused()
{
    // A loopback server that accepts nothing. It only shows whether a connection was attempted.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    EditPage::load(*control, QStringLiteral("<p><img src=\"") + url + QStringLiteral("a.png\"></p>"));
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.images[0].complete)")), QStringLiteral("true"), TestSupport::WaitLimit);
    // The image failed, with no width.
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.images[0].naturalWidth)")), QStringLiteral("0"));
    // No connection reached the server.
    QVERIFY(!server.hasPendingConnections());
}

void tst_HtmlEditControl::loadGuard_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    // Only the file and data schemes are allowed; http, https, ftp and ws are refused, loopback
    // hosts included.
    QTest::newRow("file") << "file:///tmp/a.png" << true;
    QTest::newRow("data") << "data:image/png;base64,AAAA" << true;
    QTest::newRow("http") << "http://127.0.0.1/a.png" << false;
    QTest::newRow("https") << "https://example.org/a.css" << false;
    QTest::newRow("ftp") << "ftp://example.org/a" << false;
    QTest::newRow("websocket") << "ws://127.0.0.1/" << false;
}

void tst_HtmlEditControl::loadGuard()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    // HtmlLoadGuard::allowed is static and needs no page.
    QCOMPARE(HtmlLoadGuard::allowed(QUrl(url)), allowed);
}

void tst_HtmlEditControl::navigationIsRefused()
{
    QWebEngineProfile profile;
    // A fresh profile and page with no parent, apart from the shown control.
    NavigationProbe page(&profile, nullptr);
    const QUrl data(QStringLiteral("data:text/html,x"));
    // Before any load, even a main-frame navigation is refused.
    QVERIFY(!page.acceptNavigationRequest(data, QWebEnginePage::NavigationTypeTyped, true));
    page.loadHtml(QStringLiteral("<p>x</p>"), QUrl());
    // After loadHtml, a sub-frame navigation is still refused.
    QVERIFY(!page.acceptNavigationRequest(data, QWebEnginePage::NavigationTypeTyped, false));
    // Exactly one main-frame navigation is accepted after loadHtml, the load's own; the refusal
    // just before did not use it up.
    QVERIFY(page.acceptNavigationRequest(data, QWebEnginePage::NavigationTypeTyped, true));
    // Once it is used, the next main-frame navigation is refused again.
    QVERIFY(!page.acceptNavigationRequest(data, QWebEnginePage::NavigationTypeTyped, true));
    // Link clicks and other navigations are refused whatever the scheme.
    QVERIFY(!page.acceptNavigationRequest(QUrl(QStringLiteral("file:///tmp/")), QWebEnginePage::NavigationTypeLinkClicked, true));
    QVERIFY(!page.acceptNavigationRequest(QUrl(QStringLiteral("https://example.org/")), QWebEnginePage::NavigationTypeOther, true));
    // No new tab or dialog window is ever created.
    QVERIFY(!page.createWindow(QWebEnginePage::WebBrowserTab));
    QVERIFY(!page.createWindow(QWebEnginePage::WebDialog));
}

void tst_HtmlEditControl::contextMenu()
{
    // The menu shows through the real dialogs, as in the programs.
    QtDialogs realDialogs;
    // setDialogs is global, so it is reset to nullptr at the end, before realDialogs goes out of
    // scope.
    setDialogs(&realDialogs);
    EditPage::load(*control, QStringLiteral("<p>some text</p>"));
    EditPage::focus(*control);
    QStringList shown;
    connect(control.get(), &HtmlEditControl::showContextMenu, receiver.get(), [&] {
        // Three labels, the middle one empty, each with a 0 in the second list.
        control->setContextMenu({QStringLiteral("&Edit"), QStringLiteral(""), QStringLiteral("&Delete")}, {0, 0, 0});
        // Queued so that it runs after the handler returns, once the menu is up; the WAIT_VERIFY
        // inside waits for it to be the active popup.
        QTimer::singleShot(0, receiver.get(), [&] {
            WAIT_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()), TestSupport::WaitLimit);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            for (QAction *item : menu->actions())
                shown.append(item->text());
            // Two Down presses and Return choose the item the signal reports as 2, "&Delete".
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    });
    QSignalSpy chosen(control.get(), &HtmlEditControl::contextMenuAction);
    // A right click inside the text makes the control raise showContextMenu.
    QTest::mouseClick(control->inputTarget(), Qt::RightButton, {}, QPoint(20, 15));
    WAIT_COMPARE(chosen.size(), 1, TestSupport::WaitLimit);
    QCOMPARE(chosen.at(0).at(0).toInt(), 2);
    // The menu showed the labels exactly as given, the empty one included.
    QCOMPARE(shown, QStringList({QStringLiteral("&Edit"), QStringLiteral(""), QStringLiteral("&Delete")}));
    setDialogs(nullptr);
}

// Each search selects the next match from the selection on, round the page.
// Escape hands the focus back to the page with the match still selected:
// what is typed next replaces it.
void tst_HtmlEditControl::closingFindBarKeepsMatch()
{
    // The caret is at the end of "more". The search runs from there round the page to the "words"
    // before it.
    EditPage::load(*control, QStringLiteral("<p>one</p><p>two words more|</p>"));
    EditPage::focus(*control);
    // The Find command shows the find bar.
    control->execCommand(Find);
    QLineEdit *text = control->findBar()->textBox();
    QTest::keyClicks(text, QStringLiteral("words"));
    QTest::keyClick(text, Qt::Key_Return);
    // Escape closes the bar, and the focus goes back to the page.
    QTest::keyClick(text, Qt::Key_Escape);
    WAIT_VERIFY(control->inputTarget()->hasFocus(), TestSupport::WaitLimit);
    QTest::keyClicks(control->inputTarget(), QStringLiteral("Q"));
    // The typed "Q" replaced the still-selected match.
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p>one</p><p>two Q more</p>"), TestSupport::WaitLimit);
}

void tst_HtmlEditControl::findBar()
{
    // Counts any search the browser itself finishes, so that one can be caught if it runs.
    QSignalSpy browserSearches(control->view()->page(), &QWebEnginePage::findTextFinished);
    // The caret is after "cd ", before "AB".
    EditPage::load(*control, QStringLiteral("<p>ab cd |AB <strong>a</strong>b</p>"));
    control->execCommand(Find);
    QVERIFY(control->findBar()->isVisible());
    QLineEdit *text = control->findBar()->textBox();
    QTest::keyClicks(text, QStringLiteral("ab"));
    QTest::keyClick(text, Qt::Key_Return);
    // Matching ignores case: the first match from the caret is "AB".
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>ab cd [AB] <strong>a</strong>b</p>"));
    QTest::keyClick(text, Qt::Key_Return);
    // A match may cross element boundaries: "a" inside strong followed by "b" outside it.
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>ab cd AB <strong>[a</strong>b]</p>"));
    QTest::keyClick(text, Qt::Key_Return);
    // After the last match the search goes round to the first "ab".
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>[ab] cd AB <strong>a</strong>b</p>"));
    // find(true) goes the other way: back from the first match, round to the last.
    control->findBar()->find(true);
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>ab cd AB <strong>[a</strong>b]</p>"));
    QTest::keyClicks(text, QStringLiteral("x"));
    QTest::keyClick(text, Qt::Key_Return);
    // "abx" has no match, so the selection stays where it was.
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>ab cd AB <strong>[a</strong>b]</p>"));
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!control->findBar()->isVisible());

    // A page set right after a search keeps the caret it was given: the
    // browser's own search, which searches every new page again a moment
    // later, never ran.
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a|b</p>"));
    // No browser search ever ran.
    QCOMPARE(browserSearches.size(), 0);
}

void tst_HtmlEditControl::pasteIsHandedOver()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    int requests = 0;
    // Counts paste requests handed to the program.
    connect(control.get(), &HtmlEditControl::pasteRequested, receiver.get(), [&] { ++requests; });
    EditPage::paste(*control);
    WAIT_COMPARE(requests, 1, TestSupport::WaitLimit);
    // The handed-over paste leaves the page as it was.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
}

void tst_HtmlEditControl::pasteWithoutReceiverInsertsText()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    // After the load: the browser may put a page's selected text on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("x <b>y</b>"));
    EditPage::paste(*control);
    // With no receiver connected, the clipboard's text is inserted as plain text: the tags are
    // escaped and the caret follows the text.
    WAIT_COMPARE(EditPage::marked(*control), QStringLiteral("<p>ax &lt;b&gt;y&lt;/b&gt;|</p>"), TestSupport::WaitLimit);
}

// The page asks for the user's paste, which runs once the program's waits are
// over; a pass may run before it, and a key the user types during that pass
// comes after the paste: it lands after the pasted text.
void tst_HtmlEditControl::keysAfterAPasteLandAfterIt()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    EditPage::focus(*control);
    // The clipboard holds "P", the text the paste should insert.
    QApplication::clipboard()->setText(QStringLiteral("P"));
    bool typed = false;
    connect(control.get(), &HtmlEditControl::displayChanged, receiver.get(), [&] {
        // std::exchange makes the handler press X only on the first displayChanged.
        if (!std::exchange(typed, true))
            QTest::keyClick(control->inputTarget(), Qt::Key_X);
    });
    // Counts passes, so the wait below can see that at least one ran.
    QSignalSpy passes(control.get(), &HtmlEditControl::passTimed);
    // The script and the waits inside run through EventWait::during. By the comment above, the
    // paste is served only once these waits are over.
    EventWait::during([&] {
        // A change raises a pass; the paste is asked for after it.
        EditPage::evaluate(*control, QStringLiteral("document.body.firstChild.title = 't';"
                                                    " document.body.dispatchEvent(new ClipboardEvent('paste',"
                                                    " {clipboardData: new DataTransfer(), bubbles: true, cancelable: true}))"));
        // Waits until X has been pressed from a pass's handler and a pass has been timed.
        WAIT_VERIFY(typed && !passes.isEmpty(), TestSupport::WaitLimit);
        // The page has had time to take a key let through.
        EditPage::body(*control);
    });
    // "P" is inserted before the "x" typed during the pass, and the caret ends after both.
    WAIT_COMPARE(EditPage::marked(*control), QStringLiteral("<p title=\"t\">aPx|</p>"), TestSupport::WaitLimit);
}

void tst_HtmlEditControl::dropIsHandedOver()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p>"));
    QStringList dropped;
    // The handler receives the dropped plain text and HTML.
    connect(control.get(), &HtmlEditControl::dropRequested, receiver.get(),
            [&](const QString &text, const QString &html) { dropped << text << html; });
    // A drop onto the paragraph carrying both a plain-text and an HTML version of "T".
    EditPage::evaluate(*control, QStringLiteral("(function () { const data = new DataTransfer(); data.setData('text/plain', 'T');"
                                 " data.setData('text/html', '<b>T</b>');"
                                 " document.body.firstChild.dispatchEvent(new DragEvent('drop', {dataTransfer: data,"
                                 " bubbles: true, cancelable: true, clientX: 5, clientY: 5})); })()"));
    WAIT_COMPARE(dropped, QStringList({QStringLiteral("T"), QStringLiteral("<b>T</b>")}), TestSupport::WaitLimit);
    // The drop was handed over, and the page itself is unchanged.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>a</p>"));
}

// Creates the application and runs the slots, each between init and cleanup; the moc include
// supplies Q_OBJECT for a class declared in this .cpp file.
QTEST_MAIN(tst_HtmlEditControl)
#include "tst_htmleditcontrol.moc"
