#include "support/EditPage.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlSelection.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QtTest>

using namespace HtmlEditCommand;

namespace {

// What the user's keys do in the page: Return splits the block, a typed
// text goes in at the caret, Up puts the caret at the start of the block
// before.
const QString Return = QStringLiteral("document.execCommand('insertParagraph');");
QString typed(const QString &text)
{
    return QStringLiteral("document.execCommand('insertText', false, '%1');").arg(text);
}
const QString UpToFirst = QStringLiteral("getSelection().collapse(document.body.firstChild, 0);");

} // namespace

// Blocks the page makes out of another one, by Return, a paste or a command:
// the new block carries no transid or anchor of the old one, which keeps its
// own; the caret stays where the user left it.
class tst_HtmlEditSplit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { control = EditPage::shownControl(); }
    void cleanupTestCase() { control.reset(); }

    void userEdits_data();
    void userEdits();
    void pasteIntoParagraph();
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
    QTest::newRow("Return at the start, Up, typing: the old text keeps its transid")
        << QStringLiteral("<p transid=\"3trans\">|old</p>") << Return + UpToFirst + typed(QStringLiteral("new"))
        << QStringLiteral("<p>new|</p><p transid=\"3trans\">old</p>");
    QTest::newRow("Return at the end, typing")
        << QStringLiteral("<p transid=\"3trans\">old|</p>") << Return + typed(QStringLiteral("new"))
        << QStringLiteral("<p transid=\"3trans\">old</p><p>new|</p>");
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
    QTRY_COMPARE_WITH_TIMEOUT(control->document().body()->innerHTML().remove(QStringLiteral("<br>")),
                 EditPage::body(*control).remove(QStringLiteral("<br>")), TestSupport::WaitLimit);
}

void tst_HtmlEditSplit::pasteIntoParagraph()
{
    EditPage::load(*control, QStringLiteral("<p transid=\"3trans\">ol|d</p>"));
    control->selection().createRange().pasteHTML(QStringLiteral("<p>x</p>"));
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p transid=\"3trans\">ol</p><p>x</p><p>d</p>"));
}

void tst_HtmlEditSplit::listCommandKeepsCaret_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("result");
    QTest::newRow("bullets at the end of a paragraph")
        << QStringLiteral("<p>abc|</p>") << int(BulletedList) << QStringLiteral("<ul><li>abcX|</li></ul>");
    QTest::newRow("numbers in the middle of a paragraph")
        << QStringLiteral("<p>ab|c</p>") << int(OrderedList) << QStringLiteral("<ol><li>abX|c</li></ol>");
    QTest::newRow("bullets off again")
        << QStringLiteral("<ul><li>abc|</li></ul>") << int(BulletedList) << QStringLiteral("<p>abcX|</p>");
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
    EditPage::evaluate(*control, typed(QStringLiteral("X")));
    QCOMPARE(EditPage::marked(*control), result);
}

QTEST_MAIN(tst_HtmlEditSplit)
#include "tst_htmleditsplit.moc"
