/*
 * Drives Translator's main window through a fixture to check the bilingual view. showTopic parses
 * one topic's English and German blocks into two text trees with cXMLToTextTree and builds the
 * boxes from them. Each test then acts on those boxes through keys, menu handlers, toolbar
 * buttons, the wheel or the scroll bar. Geometry is read through the view's Twips and compared
 * with the frame's width and height and the main scroll bar's value. longTopic gives a second
 * start, a sample topic too tall for a 1300 by 500 window. Each test builds its own fixture, so no
 * window state carries from one test to the next.
 */
#include "support/TranslatorFixture.h"
#include "support/WordToolsSupport.h"

#include "common/TestSupport.h"

#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "Translator/cXMLToTextTree.h"
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace WordToolsSupport;

namespace {

// An English and a German block: a paragraph with a bold run, a list item
// (the German words are those of the fixture dictionary, but one).
const QString Topic = QStringLiteral(
    "<topic id=\"topic1\"><title lang=\"en\" state=\"complete\" stamp=\"s\">Welcome</title>"
    "<title lang=\"de\" state=\"uncomplete\" stamp=\"s\">Willkommen</title>"
    "<onelang lang=\"en\"><p>Press <sign>OK</sign> now</p><list format=\"bullet\"><item>Open the street</item></list>"
    "</onelang><onelang lang=\"de\"><p>klein <sign>gro\u00df</sign> weit</p><list format=\"bullet\"><item>Stra\u00dfe Strase"
    "</item></list></onelang></topic>");

} // namespace

// The bilingual view on Translator's main window: the panes follow the
// window, edits and bold mark the topic changed, find, the word tools in the
// target language, and the previews.
class tst_translatorview : public QObject
{
    Q_OBJECT

    // Shows the topic in the window's panes, German as the target language.
    static void showTopic(TranslatorFixture &fixture)
    {
        translator::frmMain &window = fixture.window();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        // TopicDocument is the document both parses read, so the topic must be loaded into it
        // before either tree is built.
        QVERIFY(window.TopicDocument.loadXML(Topic));
        TextTree source;
        TextTree target;
        cXMLToTextTree builder;
        // Only the German parse receives window.TextNodeMap; the English parse is given nullptr
        // for it.
        QVERIFY(builder.StartParsing(window.TopicDocument, QStringLiteral("en"), source, nullptr));
        QVERIFY(builder.StartParsing(window.TopicDocument, QStringLiteral("de"), target, &window.TextNodeMap));
        QVERIFY(window.View->BuildBoxes(source, target));
        // Cleared after the boxes are built, so later checks of TopicChanged see only what the
        // test itself does, such as the typing in panesFollowTheWindow.
        window.TopicChanged = false;
        window.EnableEditing();
        window.show();
        // Key clicks and focus waits below need an active window; a timeout fails the test here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Selects from..to, gives the box focus and waits up to TestSupport::WaitLimit for the focus
    // to arrive. It returns nullptr on timeout, so callers wrap it in QVERIFY. With 0, 0 the caret
    // sits at the start, which is where the "Bitte " typed in panesFollowTheWindow lands.
    static TextBox *focused(TextBox *box, int from, int to)
    {
        box->Select(from, to);
        box->setFocus();
        return QTest::qWaitFor([box] { return box->hasFocus(); }, TestSupport::WaitLimit) ? box : nullptr;
    }

private slots:
    // Test mode sends standard locations to test folders, so settings the window writes stay out
    // of the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void panesFollowTheWindow()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        translator::BilingualView &view = *window.View;
        // The German paragraph and its list item give two boxes; the title is not among them,
        // since the last box holds the item text in spellingInTargetLanguage.
        QCOMPARE(view.TargetBoxes().size(), 2);
        TextBox *target = view.TargetBoxes().first();
        QVERIFY(target->isVisible());
        // The sign element comes back in MarkedText as BOLD_mark tags around its text.
        QCOMPARE(target->MarkedText(), QStringLiteral("klein <BOLD_mark>gro\u00df</BOLD_mark> weit"));
        auto *frame = window.findChild<QWidget *>(QStringLiteral("picOtherFrame"));
        // The boxes fill their frame's width less the margins, and follow it.
        const int width = view.FrameWidth();
        // The box is 200 narrower than the frame in Twips units; a frame 9000 wide, for instance,
        // gives a box 8800 wide.
        QCOMPARE(view.Twips(target).width(), width - 200);
        QVERIFY(frame->contentsRect().contains(target->geometry()));
        window.resize(window.width() + 150, window.height());
        // The frame's new width shows only once the resize has been processed, so the test waits
        // for FrameWidth to grow before comparing again.
        WAIT_VERIFY(view.FrameWidth() > width, TestSupport::WaitLimit);
        QCOMPARE(view.Twips(target).width(), view.FrameWidth() - 200);
        // Filling and laying out change nothing of the topic; typing does.
        QVERIFY(!window.TopicChanged);
        QVERIFY(focused(target, 0, 0));
        QTest::keyClicks(target, QStringLiteral("Bitte "));
        QVERIFY(window.TopicChanged);
        // The typed words go in before the paragraph's text, and the bold run keeps its place
        // after them.
        QCOMPARE(view.TargetBoxes().first()->MarkedText(), QStringLiteral("Bitte klein <BOLD_mark>gro\u00df</BOLD_mark> weit"));
        // Closing the project empties the panes.
        window.CloseProject();
        // Both control lists must be empty, the source pane's as well as the target pane's.
        QVERIFY(view.TargetControls.isEmpty() && view.SourceControls.isEmpty());
    }

    void bold_data()
    {
        // locked calls LockBoxes, shortcut picks Ctrl+B over the Bold button, marked is the
        // expected MarkedText and pressed is the expected checked state of the button.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("pressed");

        // The selection 0..5 covers "klein", which gets its own BOLD_mark run beside the existing
        // one.
        QTest::newRow("button") << false << false << "<BOLD_mark>klein</BOLD_mark> <BOLD_mark>gro\u00df</BOLD_mark> weit"
                                << true;
        QTest::newRow("Ctrl+B") << false << true << "<BOLD_mark>klein</BOLD_mark> <BOLD_mark>gro\u00df</BOLD_mark> weit"
                                << true;
        // A topic marked complete keeps its formats.
        QTest::newRow("Ctrl+B in a locked box") << true << true << "klein <BOLD_mark>gro\u00df</BOLD_mark> weit" << false;
        // In a locked box neither way of asking changes the text, TopicChanged stays false and the
        // button stays unchecked.
        QTest::newRow("button in a locked box") << true << false << "klein <BOLD_mark>gro\u00df</BOLD_mark> weit" << false;
    }

    void bold()
    {
        QFETCH(bool, locked);
        QFETCH(bool, shortcut);
        QFETCH(QString, marked);
        QFETCH(bool, pressed);
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        // Locked before the box is focused, so the lock is in place when the command arrives.
        window.LockBoxes(locked);
        TextBox *box = focused(window.View->TargetBoxes().first(), 0, 5);
        QVERIFY(box);
        if (shortcut)
            QTest::keyClick(box, Qt::Key_B, Qt::ControlModifier);
        else
            fixture.button(QStringLiteral("Bold"))->trigger();
        QCOMPARE(box->MarkedText(), marked);
        // Only an unlocked box marks the topic changed.
        QCOMPARE(window.TopicChanged, !locked);
        // The Bold button shows whether the selection is bold.
        QCOMPARE(fixture.button(QStringLiteral("Bold"))->isChecked(), pressed);
    }

    // Find searches the boxes of the pane that holds the focus.
    void findInFocusedPane()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        // The focus goes to the source pane, so find must search the English boxes.
        QVERIFY(focused(window.View->SourceBoxes().first(), 0, 0));
        QString searched;
        // The handler fills the next dialog shown. "street" occurs only in the English list item,
        // the last source box, so its selection is read while the dialog is still open.
        fixture.script().onForm([&](QDialog &form) {
            form.findChild<QLineEdit *>(QStringLiteral("txtString"))->setText(QStringLiteral("street"));
            form.findChild<QPushButton *>(QStringLiteral("cmdFind"))->click();
            searched = window.View->SourceBoxes().last()->textCursor().selectedText();
        });
        // shown lists the dialogs shown so far; counting from here isolates the find dialog.
        const qsizetype before = fixture.script().shown().size();
        window.mnuFind_Click();
        // The handler has run by the time mnuFind_Click returns, so searched already holds the
        // selection.
        QCOMPARE(searched, QStringLiteral("street"));
        QCOMPARE(fixture.script().shown().size(), before + 1);
        // Outside the boxes and the previews' tabs the command does nothing.
        window.findChild<QWidget *>(QStringLiteral("cmbLangs"))->setFocus();
        window.mnuFind_Click();
        QCOMPARE(fixture.script().shown().size(), before + 1);
    }

    // The target boxes are checked with the target language's dictionary.
    void spellingInTargetLanguage()
    {
        Languages languages;
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        QList<SpellingQuestion> asked;
        // Each spelling question is recorded in asked and answered with "#0".
        fixture.script().onForm(answerSpelling(asked, QStringLiteral("#0")));
        const qsizetype before = fixture.script().messages().size();
        window.mnuSpelling_Click();
        // Only "Strase" is asked. The other German words are in the fixture dictionary, and the
        // English words are never checked.
        QCOMPARE(words(asked), QStringList{QStringLiteral("Strase")});
        QCOMPARE(window.View->TargetBoxes().last()->MarkedText(), QStringLiteral("Stra\u00dfe Stra\u00dfe"));
        // mid(before) keeps only the messages shown by this spelling run.
        QCOMPARE(fixture.script().messages().mid(before), QStringList{QStringLiteral("Spell checking finished!")});
        QVERIFY(window.TopicChanged);
    }

    static QScrollBar *scroll(const translator::frmMain &window)
    {
        // scbMain is the one scroll bar the tests read for both panes' offset.
        return window.findChild<QScrollBar *>(QStringLiteral("scbMain"));
    }

    // A long topic in a low window: the panes scroll.
    static translator::frmMain &longTopic(TranslatorFixture &fixture)
    {
        // Unlike showTopic, this opens a topic of the sample project through the English tree, so
        // the boxes come from the window's own loading.
        translator::frmMain &window = fixture.startOnSample();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        window.show();
        window.resize(1300, 500);
        // qFatal ends the whole run, since the helper returns a reference and cannot report a
        // failure to its caller.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the window is not active");
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic10")));
        // The scrolling tests need a topic taller than the frame, at least two scroll steps.
        if (scroll(window)->maximum() < 2)
            qFatal("the topic fits the window");
        return window;
    }

    static void turnWheel(QWidget *over, int notches)
    {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        // An angle delta of 120 is one notch in Qt's eighths of a degree. A negative y scrolls
        // down, so notches 1 scrolls down one notch and -1 back up.
        QWheelEvent wheel(at, over->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As from the mouse: only such a wheel event goes on to the parents.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // sendEvent delivers the event at once, so the scroll bar has moved when this returns.
        QCoreApplication::sendEvent(over, &wheel);
    }

    void wheelScrollsPanes_data()
    {
        // target picks the pane; onBox picks the first box's viewport, or else the box's parent
        // widget, the space between the boxes.
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("onBox");
        QTest::newRow("over a target box") << true << true;
        QTest::newRow("over a source box") << false << true;
        QTest::newRow("between the boxes") << true << false;
    }

    // The wheel turned over a pane scrolls the panes, down and up again.
    void wheelScrollsPanes()
    {
        QFETCH(bool, target);
        QFETCH(bool, onBox);
        TranslatorFixture fixture;
        translator::frmMain &window = longTopic(fixture);
        TextBox *box = (target ? window.View->TargetBoxes() : window.View->SourceBoxes()).first();
        QWidget *over = onBox ? box->viewport() : box->parentWidget();
        turnWheel(over, 1);
        // One notch down has to move the shared scroll bar off zero.
        QVERIFY(scroll(window)->value() > 0);
        const int down = scroll(window)->value();
        // Each scroll step moves the boxes 500 units up from a top of 200; a value of 2 puts the
        // first box at 200 - 1000 = -800.
        QCOMPARE(window.View->Twips(box).top(), 200 - down * 500);
        turnWheel(over, -1);
        // One notch up returns to exactly 0, so the step is the same both ways.
        QCOMPARE(scroll(window)->value(), 0);
    }

    // Ctrl+S keeps both panes where they were scrolled to.
    void saveKeepsScrollPosition()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = longTopic(fixture);
        // Half the maximum plus one is a middle position; a maximum of 6, for example, gives 4.
        const int down = scroll(window)->maximum() / 2 + 1;
        scroll(window)->setValue(down);
        // Ctrl+S saves from inside a target box; afterwards TopicChanged is false and no message
        // was shown.
        QTest::keyClick(window.View->TargetBoxes().first(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!window.TopicChanged);
        QCOMPARE(fixture.script().messages(), QStringList());
        QCOMPARE(scroll(window)->value(), down);
        // Both panes keep the same offset as the scroll bar after the save.
        for (const QList<TextBox *> &boxes : {window.View->SourceBoxes(), window.View->TargetBoxes()})
            QCOMPARE(window.View->Twips(boxes.first()).top(), 200 - down * 500);
    }

    // Every tab caption shows whole at the window's first size.
    void tabCaptionsWhole()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The third tab of tabBook is named "Deleted Items".
        QCOMPARE(fixture.tabs(QStringLiteral("tabBook"))->tabText(2), QStringLiteral("Deleted Items"));
        for (const QString &name : {QStringLiteral("tabBook"), QStringLiteral("tabEnglish"), QStringLiteral("tabOther")}) {
            // The bar's size hint is what its captions need unshortened.
            const QTabBar *bar = fixture.tabs(name)->tabBar();
            // The size hint is the width the captions need in full, so a narrower bar would
            // shorten them.
            QVERIFY2(bar->width() >= bar->sizeHint().width(), qPrintable(name));
            // The bar must also end inside its tab widget, or captions at the right would be cut
            // off.
            QVERIFY2(bar->geometry().right() <= fixture.tabs(name)->rect().right(), qPrintable(name));
        }
    }

    // Tab and Shift+Tab go from target box to target box and type nothing;
    // a box that gets the focus is scrolled into view.
    void tabWalksTargetBoxes()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = longTopic(fixture);
        const QList<TextBox *> boxes = window.View->TargetBoxes();
        // The plain texts are recorded first, so that Tab and Shift+Tab can be shown to have typed
        // nothing.
        const QStringList texts = [&boxes] {
            QStringList all;
            for (const TextBox *box : boxes)
                all << box->toPlainText();
            return all;
        }();
        QVERIFY(focused(boxes.first(), 0, 0));
        for (qsizetype i = 1; i < boxes.size(); ++i) {
            // The key goes to whatever widget holds the focus, since the focus moves with each
            // Tab.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            WAIT_VERIFY(boxes.at(i)->hasFocus(), TestSupport::WaitLimit);
            const QRect place = window.View->Twips(boxes.at(i));
            // Each box that gets the focus must have its top inside the frame, between 0 and
            // FrameHeight.
            QVERIFY2(place.top() >= 0 && place.top() < window.View->FrameHeight(), qPrintable(boxes.at(i)->toPlainText()));
        }
        // Reaching the later boxes of the long topic had to scroll the panes.
        QVERIFY(scroll(window)->value() > 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        WAIT_VERIFY(boxes.at(boxes.size() - 2)->hasFocus(), TestSupport::WaitLimit);
        for (qsizetype i = boxes.size() - 2; i > 0; --i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        WAIT_VERIFY(boxes.first()->hasFocus(), TestSupport::WaitLimit);
        // The first box's top follows the same 200 - value * 500 rule, and it must be at or below
        // the frame's top edge.
        QCOMPARE(window.View->Twips(boxes.first()).top(), 200 - scroll(window)->value() * 500);
        QVERIFY(window.View->Twips(boxes.first()).top() >= 0);
        // Every box still holds its old text, so no Tab character was inserted.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            QCOMPARE(boxes.at(i)->toPlainText(), texts.at(i));
        QVERIFY(!window.TopicChanged);
    }

    // The caret stays in view while the translator types past the frame's bottom.
    void typingKeepsCaretInView()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = longTopic(fixture);
        // The second target box, typed into from its end.
        TextBox *box = window.View->TargetBoxes().at(1);
        QVERIFY(focused(box, 0, 0));
        box->moveCursor(QTextCursor::End);
        // Twelve lines typed one after another, to push the caret past the frame's bottom.
        for (int line = 0; line < 12; ++line) {
            QTest::keyClicks(box, QStringLiteral("Eine weitere Zeile Text."));
            QTest::keyClick(box, Qt::Key_Return);
        }
        const QRect caret = box->cursorRect();
        // The caret's bottom in pixels is multiplied by 15 to bring it into the same units as
        // Twips, then added to the box's top.
        const int caretBottom = window.View->Twips(box).top() + (caret.bottom() + 1) * 15;
        QVERIFY(caretBottom <= window.View->FrameHeight());
        // The document fits the box's viewport, so the box grows with its text rather than
        // scrolling inside itself.
        QVERIFY(box->document()->size().height() <= box->viewport()->height());
    }

    // The reference-language preview, blank while another tab was shown,
    // shows the open topic when its tab is chosen.
    void otherPreviewOnItsTab()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        fixture.chooseTargetLanguage(QStringLiteral("German (de)"));
        window.clickOnTopic(fixture.tree(QStringLiteral("trvEnglish"))->node(QStringLiteral("topic11")));
        auto *third = window.findChild<HtmlEditControl *>(QStringLiteral("htmlThird"));
        // htmlThird stays blank while its tab is not the one shown.
        WAIT_COMPARE(WordToolsSupport::body(*third), QString(), TestSupport::WaitLimit);
        // Entry 1 of cmbPrevLangs is chosen first, then tab 2 of tabEnglish is shown.
        fixture.comboBox(QStringLiteral("cmbPrevLangs"))->setCurrentIndex(1);
        fixture.tabs(QStringLiteral("tabEnglish"))->setCurrentIndex(2);
        WAIT_VERIFY(WordToolsSupport::body(*third).startsWith(QStringLiteral("<h1>")), TestSupport::WaitLimit);
        // The page shows the topic's German title.
        QVERIFY(WordToolsSupport::body(*third).contains(window.TopicTitle(QStringLiteral("de")).text()));
    }

    void previewOfTargetLanguage()
    {
        TranslatorFixture fixture;
        translator::frmMain &window = fixture.startOnSample();
        showTopic(fixture);
        auto *preview = window.findChild<HtmlEditControl *>(QStringLiteral("htmlOther"));
        // Renders the German block into htmlOther.
        window.ShowPreview(window.GetTargetLang(), preview);
        // The title becomes h1, the sign becomes strong and the list item becomes ul/li. The
        // misspelled "Strase" is shown as it stands.
        WAIT_COMPARE(WordToolsSupport::body(*preview), QStringLiteral("<h1>Willkommen</h1><p>klein <strong>gro\u00df</strong> weit</p>"
                                                              "<ul><li>Stra\u00dfe Strase</li></ul>"), TestSupport::WaitLimit);
        // The page's base URL is the project folder.
        QCOMPARE(preview->baseUrl(), fixture.projectFolder());
        window.CloseProject();
        // Closing the project clears the preview straight away, with no wait.
        QCOMPARE(WordToolsSupport::body(*preview), QString());
    }
};

// QTEST_MAIN creates the QApplication the window and its widgets need.
QTEST_MAIN(tst_translatorview)
#include "tst_translatorview.moc"
