/*
 * Runs user edits in the page and checks which block keeps its transid or anchor when blocks are
 * split, joined or remade. Each test loads a marked page into one shown control made for the whole
 * run, where | marks the caret and [ ] the selection. It then acts through page script, the
 * control's commands or a text range, and compares the marked page with the expected markup. A
 * row's keys are the script constants below joined into one script.
 */
#include "support/EditPage.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlSelection.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using namespace HtmlEditCommand;

namespace {

// What the user's keys do in the page: Return splits the block, a typed
// text goes in at the caret, Up puts the caret at the start of the block
// before.
const QString Return = QStringLiteral("document.execCommand('insertParagraph');");
// Script that types text at the caret; %1 sits inside a single-quoted script string, and the rows
// give plain words.
QString typed(const QString &text)
{
    return QStringLiteral("document.execCommand('insertText', false, '%1');").arg(text);
}
// Collapses at offset 0 of the body's first block; after Return at the start, that is the new
// empty block.
const QString UpToFirst = QStringLiteral("getSelection().collapse(document.body.firstChild, 0);");

} // namespace

// Blocks the page makes out of another one, by Return, a paste or a command:
// the new block carries no transid or anchor of the old one, which keeps its
// own; the caret stays where the user left it.
class tst_HtmlEditSplit : public QObject
{
    Q_OBJECT

private slots:
    // One control for the whole run; each test loads its page into it first.
    void initTestCase() { control = EditPage::shownControl(); }
    void cleanupTestCase() { control.reset(); }

    void userEdits_data();
    void userEdits();
    void selectionGoesAsKeysTakeIt_data();
    void selectionGoesAsKeysTakeIt();
    void listCommandKeepsCaret_data();
    void listCommandKeepsCaret();

private:
    std::unique_ptr<EditPage::Control> control;
};

void tst_HtmlEditSplit::userEdits_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    // Return at the start puts an empty block before the old one and leaves the caret in the old
    // block. The text typed after Up goes into the new block, which gets no transid.
    QTest::newRow("Return at the start, Up, typing: the old text keeps its transid")
        << QStringLiteral("<p transid=\"3trans\">|old</p>") << Return + UpToFirst + typed(QStringLiteral("new"))
        << QStringLiteral("<p>new|</p><p transid=\"3trans\">old</p>");
    QTest::newRow("Return at the end, typing")
        << QStringLiteral("<p transid=\"3trans\">old|</p>") << Return + typed(QStringLiteral("new"))
        << QStringLiteral("<p transid=\"3trans\">old</p><p>new|</p>");
    // The half before the caret stays the old block with the transid, and the caret moves to the
    // new one.
    QTest::newRow("Return in the middle: the first half is the old block")
        << QStringLiteral("<p transid=\"3trans\">ol|d</p>") << Return
        << QStringLiteral("<p transid=\"3trans\">ol</p><p>|d</p>");
    QTest::newRow("Return at the end of an anchor, typing: plain text in a plain paragraph")
        << QStringLiteral("<p transid=\"1trans\">see <a name=\"anchor7\" class=\"anchor\">here|</a></p>")
        << Return + typed(QStringLiteral("next"))
        << QStringLiteral("<p transid=\"1trans\">see <a name=\"anchor7\" class=\"anchor\">here</a></p><p>next|</p>");
    QTest::newRow("Return in a list item: the list keeps its transid")
        << QStringLiteral("<ul transid=\"2trans\"><li>one|</li></ul>") << Return + typed(QStringLiteral("two"))
        << QStringLiteral("<ul transid=\"2trans\"><li>one</li><li>two|</li></ul>");
    // Typing in the second block of a shared transid drops it from that block; the first block
    // keeps it.
    QTest::newRow("two blocks of one transid given at once: the first keeps it")
        << QStringLiteral("<p transid=\"5trans\">a</p><p transid=\"5trans\">b|</p>") << typed(QStringLiteral("c"))
        << QStringLiteral("<p transid=\"5trans\">a</p><p>bc|</p>");
}

void tst_HtmlEditSplit::userEdits()
{
    QFETCH(QString, page);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    EditPage::load(*control, page);
    EditPage::evaluate(*control, keys);
    QCOMPARE(EditPage::marked(*control), result);
    // The mirror has what the page has.
    WAIT_COMPARE(control->document().body()->innerHTML().remove(QStringLiteral("<br>")),
                 EditPage::body(*control).remove(QStringLiteral("<br>")), TestSupport::WaitLimit);
}

// Cut and paste over a selection across blocks take it away as keys do:
// what the blocks at its ends keep stays apart where they may not be one,
// each with its transid; the caret ends inside a block.
void tst_HtmlEditSplit::selectionGoesAsKeysTakeIt_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    // Both paragraphs carry a transid, so they stay apart after the selection goes.
    const QString paired = QStringLiteral("<p transid=\"1\">a[b</p><p class=\"print\" transid=\"2\">c]d</p>");
    QTest::newRow("paired paragraphs, cut") << paired << "cut" << "<p transid=\"1\">a|</p><p class=\"print\" transid=\"2\">d</p>";
    QTest::newRow("paired paragraphs, text") << paired << "text x" << "<p transid=\"1\">ax|</p><p class=\"print\" transid=\"2\">d</p>";
    QTest::newRow("paired paragraphs, inline HTML")
        << paired << "html <strong>x</strong>" << "<p transid=\"1\">a<strong>x</strong>|</p><p class=\"print\" transid=\"2\">d</p>";
    QTest::newRow("paired paragraphs, paragraphs")
        << paired << "html <p>x</p><p>y</p>" << "<p transid=\"1\">a</p><p>x</p><p>y|</p><p class=\"print\" transid=\"2\">d</p>";
    // With one side new, the ends join into one block, which takes the paired one's transid 2.
    QTest::newRow("new and paired paragraph, cut: one")
        << "<p>a[b</p><p transid=\"2\">c]d</p>" << "cut" << "<p transid=\"2\">a|d</p>";
    QTest::newRow("title and paragraph, cut") << "<h1>T[i</h1><p transid=\"1\">x]y</p>" << "cut" << "<h1>T|</h1><p transid=\"1\">y</p>";
    QTest::newRow("title and paragraph, paragraphs")
        << "<h1>T[i</h1><p transid=\"1\">x]y</p>" << "html <p>x</p>" << "<h1>T</h1><p>x|</p><p transid=\"1\">y</p>";
    // No selection: pasting paragraphs in a title's middle leaves T as the title, and i goes into
    // a paragraph after them.
    QTest::newRow("paragraphs in the title's middle: what follows is a paragraph")
        << "<h1>T|i</h1>" << "html <p>x</p>" << "<h1>T</h1><p>x|</p><p>i</p>";
    QTest::newRow("paragraph and list item, cut")
        << "<p>a[b</p><ul><li>c]d</li></ul>" << "cut" << "<p>a|</p><ul><li>d</li></ul>";
    QTest::newRow("list item and note paragraph, cut")
        << "<ul><li>a[b</li></ul><dl><dd>c]d</dd></dl>" << "cut" << "<ul><li>a|</li></ul><dl><dd>d</dd></dl>";
    QTest::newRow("caption and paragraph, cut")
        << "<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca[p</em></p><p transid=\"3\">te]xt</p>" << "cut"
        << "<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca|</em></p><p transid=\"3\">xt</p>";
    QTest::newRow("within a bold word, text: in its format")
        << "<p>a<strong>[bc]</strong>d</p>" << "text x" << "<p>a<strong>x|</strong>d</p>";
}

void tst_HtmlEditSplit::selectionGoesAsKeysTakeIt()
{
    QFETCH(QString, page);
    QFETCH(QString, operation);
    QFETCH(QString, result);
    EditPage::load(*control, page);
    // The argument is everything after the first blank: x for text x, the whole markup for an html
    // row, empty for cut.
    const QString argument = operation.section(QLatin1Char(' '), 1);
    if (operation == QLatin1String("cut")) {
        control->execCommand(Cut);
    } else if (operation.startsWith(QLatin1String("text"))) {
        // Plain text goes through the clipboard and the Paste command; html rows paste straight
        // onto the selection's range.
        QApplication::clipboard()->setText(argument);
        control->execCommand(Paste);
    } else {
        control->selection().createRange().pasteHTML(argument);
    }
    QCOMPARE(EditPage::marked(*control), result);
    // The mirror is compared at once, without a wait.
    QCOMPARE(control->document().body()->innerHTML(), EditPage::body(*control));
}

void tst_HtmlEditSplit::listCommandKeepsCaret_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("result");
    // X, typed after each command, shows where the caret ended; it must stay where it was in the
    // text.
    QTest::newRow("bullets at the end of a paragraph")
        << QStringLiteral("<p>abc|</p>") << int(BulletedList) << QStringLiteral("<ul><li>abcX|</li></ul>");
    QTest::newRow("numbers in the middle of a paragraph")
        << QStringLiteral("<p>ab|c</p>") << int(OrderedList) << QStringLiteral("<ol><li>abX|c</li></ol>");
    QTest::newRow("bullets off again")
        << QStringLiteral("<ul><li>abc|</li></ul>") << int(BulletedList) << QStringLiteral("<p>abcX|</p>");
    // A dd becomes an li of a ul.
    QTest::newRow("a note item becomes a list item without the note's look")
        << QStringLiteral("<dl><dd>abc|</dd></dl>") << int(BulletedList) << QStringLiteral("<ul><li>abcX|</li></ul>");
}

void tst_HtmlEditSplit::listCommandKeepsCaret()
{
    QFETCH(QString, page);
    QFETCH(int, command);
    QFETCH(QString, result);
    EditPage::load(*control, page);
    control->execCommand(command, ListOption);
    // Typing X marks the caret position in the marked output.
    EditPage::evaluate(*control, typed(QStringLiteral("X")));
    QCOMPARE(EditPage::marked(*control), result);
}

QTEST_MAIN(tst_HtmlEditSplit)
#include "tst_htmleditsplit.moc"
