/*
 * Tests Author's main window through its Edit commands on the live editing control. These include
 * the element-toolbar analysis, pasting from the clipboard or the editor's own copy, cut, find,
 * drags and drops, bold, undo and redo, and the key guard. Each test loads a page through
 * showPage, whose "|" marks a caret and "[ ]" a selection. It then calls the window's handlers
 * directly or emits the control's signals, and compares the serialized body. One window is opened
 * for the whole run. Tests that disable editing or change the topic state restore them before they
 * return.
 */
#include "common/TestSupport.h"
#include "editor/ElementButtonStates.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlFindBar.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"
#include "platform/ui/ToolbarButtons.h"
#include "store/cProject.h"
#include "support/EditorPage.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

using namespace EditorPage;

namespace {

// Builds one character per key, '1' or '0', from the button's checked state when pressed is true
// and its enabled state otherwise. With only Center checked among the three alignment keys, it
// gives "010".
QString states(const QToolBar &toolBar, const QStringList &keys, bool pressed)
{
    QString text;
    for (const QString &key : keys) {
        const QAction *button = ToolbarButtons::find(toolBar, key);
        text += (pressed ? button->isChecked() : button->isEnabled()) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text;
}

// The first three are alignments; analysis checks their pressed state through mid(0, 3).
QStringList alignKeys()
{
    return {QStringLiteral("Align Left"),    QStringLiteral("Align Center"), QStringLiteral("Align Right"),
            QStringLiteral("Insert Row"),    QStringLiteral("Delete Row"),   QStringLiteral("Insert Column"),
            QStringLiteral("Delete Column")};
}

// %1 is the rows; the table sits inside a paragraph titled "table".
const QString Table = QStringLiteral("<p title=\"table\"><table><tbody>%1</tbody></table></p>");

} // namespace

// The Edit commands, the element-button states and the key guard of Author's
// main window, on its live editing control.
class tst_editcommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_window = &m_fixture.startEditing();
        QVERIFY(m_window->ProjectIsOpen());
    }

    // enabled has one character for each of the 13 keys from ElementButtonStates::keys(). pressed
    // covers keys 0 to 5, 9, 10 and 12, in the order of the comment below.
    void analysis_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("enabled");
        // Title, Paragraph, Note, Sign, Bulleted, Ordered, Printed, Online, ParaHeader.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("align");
        QTest::addColumn<QString>("alignPressed");
        // In the title only Title and Paragraph are on; Title is pressed and the label reads
        // TITLE.
        QTest::newRow("title") << QStringLiteral("<h1>Ti|tle</h1><p>x</p>") << QStringLiteral("1100000000000")
                               << QStringLiteral("100000000") << QStringLiteral("TITLE") << QStringLiteral("0000000")
                               << QStringLiteral("000");
        // A topic has one title: below it, Title is off.
        QTest::newRow("plain paragraph") << QStringLiteral("<h1>T</h1><p>te|xt</p>") << QStringLiteral("0111111111111")
                                         << QStringLiteral("010000000") << QString() << QStringLiteral("0000000")
                                         << QStringLiteral("000");
        // Without a title, the first paragraph may become one, so every button is on.
        QTest::newRow("first paragraph of a page without title")
            << QStringLiteral("<p>te|xt</p><p>x</p>") << QStringLiteral("1111111111111") << QStringLiteral("010000000") << QString()
            << QStringLiteral("0000000") << QStringLiteral("000");
        // In a note, Printed, Online and ParaHeader are off, while Note is pressed.
        QTest::newRow("note") << QStringLiteral("<h1>T</h1><dl><dd>no|te</dd></dl>") << QStringLiteral("0111111001100")
                              << QStringLiteral("001000000") << QStringLiteral("NOTE") << QStringLiteral("0000000")
                              << QStringLiteral("000");
        // Taken out, the paragraph would leave the note's title heading nothing.
        QTest::newRow("the paragraph a note's title heads")
            << QStringLiteral("<h1>T</h1><dl><dd><strong>Note</strong></dd><dd>no|te</dd></dl>") << QStringLiteral("0001001001100")
            << QStringLiteral("001000000") << QStringLiteral("NOTE") << QStringLiteral("0000000") << QStringLiteral("000");
        QTest::newRow("a note's second paragraph")
            << QStringLiteral("<h1>T</h1><dl><dd><strong>Note</strong></dd><dd>a</dd><dd>no|te</dd></dl>")
            << QStringLiteral("0111111001100") << QStringLiteral("001000000") << QStringLiteral("NOTE") << QStringLiteral("0000000")
            << QStringLiteral("000");
        // Inside the table every align and row or column button is on. The cell's align="center"
        // shows as "010", and bold presses Sign.
        QTest::newRow("bold in a centred cell")
            << QStringLiteral("<h1>T</h1>") + Table.arg(QStringLiteral("<tr><td align=\"center\">a<strong>b|old</strong></td></tr>"))
            << QStringLiteral("0001000001100") << QStringLiteral("010100000") << QStringLiteral("TABLE")
            << QStringLiteral("1111111") << QStringLiteral("010");
        // Delete Row is off here. A cell with no align attribute reads as left-aligned, "100".
        QTest::newRow("header row, cell without align")
            << QStringLiteral("<h1>T</h1>") + Table.arg(QStringLiteral("<tr class=\"header\"><td>h|ead</td></tr><tr><td>x</td></tr>"))
            << QStringLiteral("0001001011100") << QStringLiteral("010000000") << QStringLiteral("TABLE")
            << QStringLiteral("1110111") << QStringLiteral("100");
        QTest::newRow("right-aligned cell")
            << QStringLiteral("<h1>T</h1>") + Table.arg(QStringLiteral("<tr><td align=\"right\">ce|ll</td></tr>"))
            << QStringLiteral("0001001011100") << QStringLiteral("010000000") << QStringLiteral("TABLE")
            << QStringLiteral("1111111") << QStringLiteral("001");
        QTest::newRow("link in a list item")
            << QStringLiteral("<h1>T</h1><ul><li>a <a href=\"x\" target=\"web\">li|nk</a></li></ul>")
            << QStringLiteral("0110111001100") << QStringLiteral("000010000") << QStringLiteral("LINK")
            << QStringLiteral("0000000") << QStringLiteral("000");
        QTest::newRow("numbered list") << QStringLiteral("<h1>T</h1><ol><li>it|em</li></ol>") << QStringLiteral("0111111000000")
                                       << QStringLiteral("000001000") << QStringLiteral("LIST") << QStringLiteral("0000000")
                                       << QStringLiteral("000");
        // An anchor turns every element button off.
        QTest::newRow("anchor") << QStringLiteral("<h1>T</h1><p>x <a class=\"anchor\" name=\"anchor1\">anc|hor</a></p>")
                                << QStringLiteral("0000000000000") << QStringLiteral("010000000") << QStringLiteral("ANCHOR")
                                << QStringLiteral("0000000") << QStringLiteral("000");
        // In an image caption only keys 8, 9 and 10 are on.
        QTest::newRow("image caption")
            << QStringLiteral("<h1>T</h1><p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca|p</em></p>")
            << QStringLiteral("0000000011100") << QStringLiteral("010000000") << QStringLiteral("IMAGE")
            << QStringLiteral("0000000") << QStringLiteral("000");
        QTest::newRow("table caption")
            << QStringLiteral("<h1>T</h1><p title=\"table\"><table><tbody><tr><td>x</td></tr></tbody></table>"
                              "<em title=\"table\">ca|p</em></p>")
            << QStringLiteral("0000000000000") << QStringLiteral("010000000") << QStringLiteral("TABLE")
            << QStringLiteral("0000000") << QStringLiteral("000");
        // The print class presses Printed.
        QTest::newRow("printed paragraph") << QStringLiteral("<h1>T</h1><p class=\"print\">pr|int</p>")
                                           << QStringLiteral("0111111111111") << QStringLiteral("010000100") << QString()
                                           << QStringLiteral("0000000") << QStringLiteral("000");
        // The online class presses Online on a note.
        QTest::newRow("online note") << QStringLiteral("<h1>T</h1><dl class=\"online\"><dd>o|n</dd></dl>")
                                     << QStringLiteral("0111111001100") << QStringLiteral("001000010") << QStringLiteral("NOTE")
                                     << QStringLiteral("0000000") << QStringLiteral("000");
        // Underlining across blocks heads neither: ParaHeader is off.
        QTest::newRow("selection from a paragraph into the title")
            << QStringLiteral("<h1>T</h1><p>te[xt</p><h1>ti]tle</h1>") << QStringLiteral("0111111111110")
            << QStringLiteral("010000000") << QString() << QStringLiteral("0000000") << QStringLiteral("000");
        QTest::newRow("selection from a paragraph into a list item")
            << QStringLiteral("<h1>T</h1><p>te[xt</p><ul><li>it]em</li></ul>") << QStringLiteral("0111111111110")
            << QStringLiteral("010000000") << QString() << QStringLiteral("0000000") << QStringLiteral("000");
        // A selection inside one block keeps ParaHeader on, unlike the two rows above.
        QTest::newRow("selection within one paragraph")
            << QStringLiteral("<h1>T</h1><p>t[ex]t</p>") << QStringLiteral("0111111111111")
            << QStringLiteral("010000000") << QString() << QStringLiteral("0000000") << QStringLiteral("000");
    }

    void analysis()
    {
        QFETCH(QString, page);
        QFETCH(QString, enabled);
        QFETCH(QString, pressed);
        QFETCH(QString, caption);
        QFETCH(QString, align);
        QFETCH(QString, alignPressed);
        showPage(*m_window, page);
        // Calling the handler directly computes the states now, without waiting for the control's
        // own pass.
        m_window->dEdit_DisplayChanged();
        const QStringList keys = ElementButtonStates::keys();
        QCOMPARE(states(*m_window->findChild<QToolBar *>(QStringLiteral("tlbElements")), keys, false), enabled);
        // The pressed keys are the ones named by the comment on the pressed column.
        const QStringList pressedKeys{keys[0], keys[1], keys[2], keys[3], keys[4], keys[5], keys[9], keys[10], keys[12]};
        QCOMPARE(states(*m_window->findChild<QToolBar *>(QStringLiteral("tlbElements")), pressedKeys, true), pressed);
        QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("labActElement"))->text(), caption);
        const QToolBar &alignBar = *m_window->findChild<QToolBar *>(QStringLiteral("tlbAlign"));
        QCOMPARE(states(alignBar, alignKeys(), false), align);
        // Pressed alignment is checked only where the align bar is on at all.
        if (align != QLatin1String("0000000"))
            QCOMPARE(states(alignBar, alignKeys().mid(0, 3), true), alignPressed);
    }

    // A complete topic and a read-only page get no pass: the buttons keep
    // what the enabling sets gave them.
    void noPassOnFinishedOrReadOnlyTopics_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("complete") << true << false;
        QTest::newRow("read-only") << false << true;
    }

    void noPassOnFinishedOrReadOnlyTopics()
    {
        QFETCH(bool, complete);
        QFETCH(bool, readOnly);
        // The paragraph nested in a list item is what the normaliser would dissolve (see
        // passesAndPageRunTheWindow). The unchanged body below proves that no pass ran.
        showPage(*m_window, QStringLiteral("<h1>T</h1><ul><li>on|e<p>two</p></li></ul>"));
        // This zeros the buttons first, so any button still on afterwards would come from the
        // analysis.
        m_window->DisableEditing();
        m_window->CurrentTopic.setState(complete ? QStringLiteral("complete") : QStringLiteral("uncomplete"));
        m_window->dEdit->setBrowseMode(readOnly);
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("labActElement"));
        // A known label text shows whether the analysis wrote a caption.
        label->setText(QStringLiteral("before"));
        m_window->dEdit_DisplayChanged();
        QCOMPARE(states(*m_window->findChild<QToolBar *>(QStringLiteral("tlbElements")), ElementButtonStates::keys(), false),
                 QStringLiteral("0000000000000"));
        QCOMPARE(label->text(), QStringLiteral("before"));
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><ul><li>one<p>two</p></li></ul>"));
        // Restores the shared window for the tests that follow.
        m_window->CurrentTopic.setState(QStringLiteral("uncomplete"));
        m_window->EnableEditing();
    }

    void pasteForeignText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        // CRLF, LF and CR all count as line breaks, and "<" and "&" must come out escaped.
        const QString lines = QStringLiteral("one < two\r\nthree & four\nfive\rsix");
        const QString oneLine = QStringLiteral("one &lt; two three &amp; four five six");
        // Only in a P does each line become its own paragraph, with the text split around the
        // caret. Every other block gets the lines joined by single spaces, as in oneLine.
        QTest::newRow("P") << QStringLiteral("<h1>T</h1><p>ab|cd</p>") << lines
                           << QStringLiteral("<h1>T</h1><p>ab</p><p>one &lt; two</p><p>three &amp; four</p><p>five</p><p>six</p><p>cd</p>");
        QTest::newRow("one line into P") << QStringLiteral("<h1>T</h1><p>ab|cd</p>") << QStringLiteral("one < two")
                                         << QStringLiteral("<h1>T</h1><p>abone &lt; twocd</p>");
        QTest::newRow("LI") << QStringLiteral("<h1>T</h1><ul><li>ab|cd</li></ul>") << lines
                            << QStringLiteral("<h1>T</h1><ul><li>ab%1cd</li></ul>").arg(oneLine);
        QTest::newRow("DD") << QStringLiteral("<h1>T</h1><dl><dd>ab|cd</dd></dl>") << lines
                            << QStringLiteral("<h1>T</h1><dl><dd>ab%1cd</dd></dl>").arg(oneLine);
        QTest::newRow("TD") << QStringLiteral("<h1>T</h1>") + Table.arg(QStringLiteral("<tr><td>ab|cd</td></tr>")) << lines
                            << QStringLiteral("<h1>T</h1>") + Table.arg(QStringLiteral("<tr><td>ab%1cd</td></tr>").arg(oneLine));
        QTest::newRow("H1") << QStringLiteral("<h1>ab|cd</h1>") << lines << QStringLiteral("<h1>ab%1cd</h1>").arg(oneLine);
        QTest::newRow("EM") << QStringLiteral("<h1>T</h1><p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ab|cd</em></p>")
                            << lines
                            << QStringLiteral("<h1>T</h1><p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ab%1cd</em></p>").arg(oneLine);
        QTest::newRow("A") << QStringLiteral("<h1>T</h1><p><a href=\"x\" target=\"web\">ab|cd</a></p>") << lines
                           << QStringLiteral("<h1>T</h1><p><a href=\"x\" target=\"web\">ab%1cd</a></p>").arg(oneLine);
        QTest::newRow("STRONG") << QStringLiteral("<h1>T</h1><p><strong>ab|cd</strong></p>") << lines
                                << QStringLiteral("<h1>T</h1><p><strong>ab%1cd</strong></p>").arg(oneLine);
        // Pasted markup stays literal text.
        QTest::newRow("markup stays text") << QStringLiteral("<h1>T</h1><p>|</p>") << QStringLiteral("<b>x</b>")
                                           << QStringLiteral("<h1>T</h1><p>&lt;b&gt;x&lt;/b&gt;</p>");
    }

    void pasteForeignText()
    {
        QFETCH(QString, page);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        // Set to a text other than the clipboard's, so the clipboard content counts as foreign,
        // not as the editor's own copy.
        m_window->CopiedText = QStringLiteral("something copied before");
        showPage(*m_window, page);
        QApplication::clipboard()->setText(clipboard);
        m_window->mnuPaste_Click();
        QCOMPARE(body(*m_window), after);
    }

    // The editor's own copy comes back as its HTML, but as text in the title.
    void pasteOwnCopy_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("after");
        QTest::newRow("into a paragraph") << QStringLiteral("<p>xy</p>")
                                          << QStringLiteral("<p>xa <strong>b</strong> cy</p>");
        QTest::newRow("into the title") << QStringLiteral("<h1>xy</h1>") << QStringLiteral("<h1>xa b cy</h1>");
        QTest::newRow("into a list item") << QStringLiteral("<ul><li>xy</li></ul>")
                                          << QStringLiteral("<ul><li>xa <strong>b</strong> cy</li></ul>");
        QTest::newRow("into a note") << QStringLiteral("<dl><dd>xy</dd></dl>")
                                     << QStringLiteral("<dl><dd>xa <strong>b</strong> cy</dd></dl>");
        QTest::newRow("into bold text") << QStringLiteral("<p><strong>xy</strong></p>")
                                        << QStringLiteral("<p><strong>xa b cy</strong></p>");
    }

    void pasteOwnCopy()
    {
        QFETCH(QString, target);
        QFETCH(QString, after);
        // The first paragraph is selected and copied; the target block follows it as the body's
        // second child.
        showPage(*m_window, QStringLiteral("<p>[a <strong>b</strong> c]</p>") + target);
        m_window->mnuCopy_Click();
        QCOMPARE(m_window->CopiedText, QStringLiteral("a b c"));
        QCOMPARE(m_window->CopiedHTML, QStringLiteral("a <strong>b</strong> c"));
        HtmlDocument &page = m_window->dEdit->document();
        // Index 1 is the target block because this page has no title. The loop descends through
        // first children to the first text node, for example "xy" inside strong.
        HtmlNode *text = page.body()->childAt(1);
        while (text->nodeType() != HtmlNode::Text)
            text = text->firstChild();
        // A collapsed range at offset 1 puts the caret between "x" and "y".
        HtmlTextRange(m_window->dEdit, {text, 1}, {text, 1}).select();
        m_window->mnuPaste_Click();
        // Copying must leave the source paragraph as it was.
        QCOMPARE(body(*m_window), QStringLiteral("<p>a <strong>b</strong> c</p>") + after);
    }

    // The control's own passes run the analysis and the normaliser, and a
    // paste in the page runs the Paste command.
    void passesAndPageRunTheWindow()
    {
        auto *label = m_window->findChild<QLabel *>(QStringLiteral("labActElement"));
        label->clear();
        // Both waits are needed because the normaliser and the analysis run on the control's own
        // passes, later.
        showPage(*m_window, QStringLiteral("<h1>T</h1><ul><li>one<p>tw|o</p></li></ul>"));
        WAIT_COMPARE(body(*m_window), QStringLiteral("<h1>T</h1><ul><li>onetwo</li></ul>"), TestSupport::WaitLimit);
        WAIT_COMPARE(label->text(), QStringLiteral("LIST"), TestSupport::WaitLimit);
        // Cleared so the clipboard text is treated as foreign.
        m_window->CopiedText.clear();
        QApplication::clipboard()->setText(QStringLiteral("three"));
        // Emitting the signal stands in for a paste done in the page itself.
        emit m_window->dEdit->pasteRequested();
        // Where the caret went when its paragraph was dissolved is the browser's.
        const QString after = body(*m_window);
        QVERIFY2(after.startsWith(QStringLiteral("<h1>T</h1><ul><li>one")) && after.endsWith(QStringLiteral("</li></ul>"))
                     && after.count(QStringLiteral("three")) == 1 && !after.contains(QStringLiteral("<p>")),
                 qPrintable(after));
    }

    // Cut remembers the selection's HTML before it goes, and its text after.
    void cutRemembersWhatWent()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a[b <strong>c</strong>]d</p>"));
        m_window->mnuCut_Click();
        QCOMPARE(m_window->CopiedHTML, QStringLiteral("b <strong>c</strong>"));
        QCOMPARE(m_window->CopiedText, QStringLiteral("b c"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b c"));
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>ad</p>"));
    }

    void findOpensTheFindBar()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a|b</p>"));
        m_window->dEdit->findBar()->hide();
        m_window->mnuFind_Click();
        QVERIFY(m_window->dEdit->findBar()->isVisible());
        m_window->dEdit->findBar()->hide();
    }

    // Two anchors pasted twice: four new identifiers, drawn from the project
    // file's counter, the copied ones kept; no translation identifier.
    void pastedAnchorsGetNewIdentifiers()
    {
        // Read before the pastes so that the four new numbers can be predicted.
        const int counter = m_fixture.anchorCounter();
        showPage(*m_window, QStringLiteral("<h1>T</h1><p transid=\"t1\">[x<a class=\"anchor\" name=\"anchor901\" title=\"old\">A</a>"
                                           "y<a name=\"anchor902\" class=\"anchor\">B</a><strong transid=\"t2\">z</strong>]</p><p>end</p>"));
        m_window->mnuCopy_Click();
        HtmlDocument &page = m_window->dEdit->document();
        // Each pass puts a collapsed caret at offset 0 of the last body child, then pastes there.
        for (int i = 0; i < 2; ++i) {
            HtmlNode *last = page.body()->lastChild();
            HtmlTextRange(m_window->dEdit, {last, 0}, {last, 0}).select();
            m_window->mnuPaste_Click();
        }
        const QString after = body(*m_window);
        // One identifier is taken for each pasted anchor: 2 anchors times 2 pastes.
        QCOMPARE(m_fixture.anchorCounter(), counter + 4);
        QStringList names;
        const QRegularExpression anchor(QStringLiteral("<a ([^>]*)>"));
        for (auto match = anchor.globalMatch(after); match.hasNext();)
            names.append(match.next().captured(1));
        // Two originals plus four copies.
        QCOMPARE(names.size(), 6);
        QCOMPARE(names.mid(0, 2), (QStringList{QStringLiteral("class=\"anchor\" name=\"anchor901\" title=\"old\""),
                                              QStringLiteral("name=\"anchor902\" class=\"anchor\"")}));
        // The second copy went in before the first.
        QStringList fresh;
        // The first paste took counter+1 and +2, and the second took +3 and +4. Since the second
        // copy sits earlier in the document, the order reads 3, 4, 1, 2. The copies carry only
        // class and name, so the "old" title is dropped.
        for (const int i : {3, 4, 1, 2})
            fresh.append(QStringLiteral("class=\"anchor\" name=\"anchor%1\"").arg(counter + i));
        QCOMPARE(names.mid(2), fresh);
        // Only the originals keep t1 and t2; the copies carry no transid.
        QCOMPARE(after.count(QStringLiteral("transid")), 2);
    }

    // With Paste off, no way of pasting does anything.
    void disabledPasteDoesNothing()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>ab|cd</p>"));
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        m_window->DisableEditing();
        m_window->mnuPaste_Click();
        // The toolbar route must do nothing either.
        m_window->tlbCommon_ButtonClick(m_fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Paste")));
        bool cancel = false;
        // The key guard must swallow Ctrl+V when cancel comes back true.
        m_window->accShortcutContol_KeyDown(Qt::Key_V, Qt::ControlModifier, cancel);
        QVERIFY(cancel);
        emit m_window->dEdit->pasteRequested();
        emit m_window->dEdit->dropRequested(QStringLiteral("dropped"), QStringLiteral("<b>dropped</b>"));
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>abcd</p>"));
        // Restores editing for the tests that follow.
        m_window->EnableEditing();
    }

    void dragWithinPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("after");
        // selector names the drop block, and offset is the character position in its text before
        // the move.
        const QString twoParagraphs = QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every [payment], deposit</p><p>Some text</p>");
        // Offset 5 in "Some text" falls after "Some ", giving "Some paymenttext".
        QTest::newRow("moved to the next paragraph")
            << twoParagraphs << QStringLiteral("p + p") << 5 << false
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every , deposit</p><p>Some paymenttext</p>");
        QTest::newRow("copied with Ctrl")
            << twoParagraphs << QStringLiteral("p + p") << 5 << true
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every payment, deposit</p><p>Some paymenttext</p>");
        // Offset 15 in "Every payment, deposit" falls before "deposit", which gives "Every ,
        // paymentdeposit".
        QTest::newRow("moved on in its own text")
            << twoParagraphs << QStringLiteral("p") << 15 << false
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every , paymentdeposit</p><p>Some text</p>");
        QTest::newRow("moved back in its own text")
            << twoParagraphs << QStringLiteral("p") << 0 << false
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">paymentEvery , deposit</p><p>Some text</p>");
        QTest::newRow("formatting moves along")
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every [pay<strong>ment</strong>], deposit</p><p>Some text</p>")
            << QStringLiteral("p + p") << 5 << false
            << QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every , deposit</p><p>Some pay<strong>ment</strong>text</p>");
        // The strong markup is lost in the title. Offset 2 splits "Title" into "Ti" and "tle".
        QTest::newRow("into the title as text")
            << QStringLiteral("<h1>Title</h1><p transid=\"4trans\">Every [pay<strong>ment</strong>], deposit</p>")
            << QStringLiteral("h1") << 2 << false
            << QStringLiteral("<h1>Tipaymenttle</h1><p transid=\"4trans\">Every , deposit</p>");
    }
    // A drag within the page moves the text to the drop point (copies it with
    // Ctrl held) in one undo step; the block it came from keeps the rest.
    void dragWithinPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, selector);
        QFETCH(int, offset);
        QFETCH(bool, ctrl);
        QFETCH(QString, after);
        showPage(*m_window, page);
        const QString before = body(*m_window);
        drag(*m_window, selector, offset, ctrl);
        // The drag's result arrives later, hence the wait.
        WAIT_COMPARE(body(*m_window), after, TestSupport::WaitLimit);
        // A single Undo must restore the page, so the move was one undo step.
        m_window->dEdit->execCommand(HtmlEditCommand::Undo);
        QCOMPARE(body(*m_window), before);
    }

    // Dropped onto itself, the text stays where it is, still selected: the
    // next drag moves it from there.
    void dragOntoItselfChangesNothing()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every [payment], deposit</p><p>Some text</p>"));
        // Offset 9 lies inside "payment", which runs from 6 to 13, so this is a drop onto the
        // selection itself.
        drag(*m_window, QStringLiteral("p"), 9, false);
        // This second drag moves the text from where it still stands, selected.
        drag(*m_window, QStringLiteral("p + p"), 5, false);
        WAIT_COMPARE(body(*m_window),
                                  QStringLiteral("<h1>T</h1><p transid=\"4trans\">Every , deposit</p><p>Some paymenttext</p>"), TestSupport::WaitLimit);
    }

    // A drop brings its text in, never its HTML.
    void dropInsertsText()
    {
        // A drop does not come from the clipboard: an empty one does not stop it.
        QApplication::clipboard()->clear();
        showPage(*m_window, QStringLiteral("<h1>T</h1><ul><li>ab|cd</li></ul>"));
        // Only the text is used: "<" is escaped, and the bold HTML is ignored.
        emit m_window->dEdit->dropRequested(QStringLiteral("x < y"), QStringLiteral("<b>x</b>"));
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><ul><li>abx &lt; ycd</li></ul>"));
    }

    void boldOnAndOff()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a[bc]d</p>"));
        // The first toggle wraps the selection in strong, and the second unwraps it.
        m_window->ToggleBold();
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>a<strong>bc</strong>d</p>"));
        m_window->ToggleBold();
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>abcd</p>"));
    }

    // At a caret bold ends for what is typed next.
    void boldOffAtCaret()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a<strong>bc|</strong></p>"));
        // A caret at the end of strong reads as Latched. The toggles only switch this status for
        // what is typed next.
        QCOMPARE(m_window->dEdit->queryStatus(HtmlEditCommand::Bold), int(HtmlEditCommand::Latched));
        m_window->ToggleBold();
        QCOMPARE(m_window->dEdit->queryStatus(HtmlEditCommand::Bold), int(HtmlEditCommand::Available));
        m_window->ToggleBold();
        QCOMPARE(m_window->dEdit->queryStatus(HtmlEditCommand::Bold), int(HtmlEditCommand::Latched));
    }

    void undoMarksRedoDoesNot()
    {
        showPage(*m_window, QStringLiteral("<h1>T</h1><p>a[bc]d</p>"));
        m_window->ToggleBold();
        // Reset before each command so that only that command can set it.
        m_window->AfterUndo = false;
        m_window->mnuUndo_Click();
        QVERIFY(m_window->AfterUndo);
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>abcd</p>"));
        m_window->AfterUndo = false;
        m_window->mnuRedo_Click();
        QVERIFY(!m_window->AfterUndo);
        QCOMPARE(body(*m_window), QStringLiteral("<h1>T</h1><p>a<strong>bc</strong>d</p>"));
    }

    void keyGuard_data()
    {
        QTest::addColumn<QString>("page");
        // object selects the element as a whole before the key is sent; cancelled is what the
        // guard must report.
        QTest::addColumn<bool>("object");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("treeFocused");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("after");
        const QString image = QStringLiteral("<h1>T</h1><p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">cap</em></p><p>x</p>");
        const QString table = QStringLiteral("<h1>T</h1><p title=\"table\"><table><tbody><tr><td>c</td></tr></tbody></table></p><p>x</p>");
        const QString bare = QStringLiteral("<h1>T</h1><table><tbody><tr><td>c</td></tr></tbody></table><p>x</p>");
        const QString rest = QStringLiteral("<h1>T</h1><p>x</p>");
        // Keys that would type over a selected image are swallowed, but arrows pass.
        QTest::newRow("letter on an image") << image << true << int(Qt::Key_A) << false << true << image;
        QTest::newRow("arrow on an image") << image << true << int(Qt::Key_Left) << false << false << image;
        // Delete on a selected object removes the whole block, leaving rest.
        QTest::newRow("delete on an image") << image << true << int(Qt::Key_Delete) << false << true << rest;
        QTest::newRow("delete on a table") << table << true << int(Qt::Key_Delete) << false << true << rest;
        QTest::newRow("delete on a bare table") << bare << true << int(Qt::Key_Delete) << false << true << rest;
        QTest::newRow("letter in a paragraph") << QStringLiteral("<h1>T</h1><p>a|b</p>") << false << int(Qt::Key_A) << false
                                               << false << QStringLiteral("<h1>T</h1><p>ab</p>");
        QTest::newRow("delete in a paragraph") << QStringLiteral("<h1>T</h1><p>a|b</p>") << false << int(Qt::Key_Delete)
                                               << false << false << QStringLiteral("<h1>T</h1><p>ab</p>");
        // With the tree focused, the guard leaves both the key and the page alone.
        QTest::newRow("delete in the tree") << image << true << int(Qt::Key_Delete) << true << false << image;
        QTest::newRow("letter in the tree") << image << true << int(Qt::Key_A) << true << false << image;
    }

    void keyGuard()
    {
        QFETCH(QString, page);
        QFETCH(bool, object);
        QFETCH(int, key);
        QFETCH(bool, treeFocused);
        QFETCH(bool, cancelled);
        QFETCH(QString, after);
        showPage(*m_window, page);
        if (object) {
            HtmlNode *element = m_window->dEdit->document().body()->childAt(1);
            // For an image or table wrapped in a paragraph, its first child, the img or table, is
            // selected. A bare table is selected as it is.
            selectObject(*m_window, element->tagName() == QLatin1String("P") ? element->firstChild() : element);
        }
        // The window must be active for the focus change to take effect; the wait below confirms
        // it.
        QApplication::setActiveWindow(m_window);
        if (treeFocused)
            m_fixture.tree()->setFocus();
        else
            m_window->dEdit->inputTarget()->setFocus();
        WAIT_COMPARE(m_fixture.tree()->hasFocus(), treeFocused, TestSupport::WaitLimit);
        bool cancel = false;
        // The key is handed to the guard directly, with no modifiers.
        m_window->accShortcutContol_KeyDown(key, Qt::NoModifier, cancel);
        QCOMPARE(cancel, cancelled);
        QCOMPARE(body(*m_window), after);
    }

private:
    MainWindowFixture m_fixture;
    // Set once in initTestCase; it points into m_fixture, which owns the window.
    author::frmMain *m_window = nullptr;
};

QTEST_MAIN(tst_editcommands)
#include "tst_editcommands.moc"
