/*
 * Runs TopicNormaliser on a live editing page and checks the page after each rule. Each case loads
 * a body whose caret is placed by a '|' mark or a data-caret attribute, runs the normaliser or one
 * of its steps, and compares the settled body with the expected HTML. Most cases then save the
 * page as topic XML against a described empty topic and require that validation reports no error.
 * One page control is created in initTestCase and shared by all tests, and each test reloads its
 * own body into it.
 */
#include "common/TestSupport.h"
#include "editor/TopicNormaliser.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "store/cTopic.h"
#include "store/mCommon.h"
#include "support/ConverterSupport.h"
#include "support/EditPage.h"

#include <QtTest>

namespace {

// Every page starts with this title, which is why expected bodies are written as Title plus the
// rest.
const QString Title = QStringLiteral("<h1>Title</h1>");
const QString Table = QStringLiteral("<table><tbody><tr><td>A</td></tr></tbody></table>");
// The shape a finished image paragraph keeps: the image, a line break and a caption, with the
// paragraph and caption both titled "image".
const QString ImageParagraph = QStringLiteral("<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">cap</em></p>");

// An element marked data-caret gets the caret at its start: the marks of
// EditPage need a text node, and an emptied paragraph has none.
void caretIntoMarkedElement(EditPage::Control &control)
{
    // Uses the first element carrying data-caret and removes the attribute, so the mark does not
    // appear in the compared body. The selection is collapsed at offset 0 inside that element.
    // Pages without the mark are left as they are.
    EditPage::evaluate(control, QStringLiteral(R"JS(
        (function () {
            const element = document.querySelector('[data-caret]');
            if (!element) return '';
            element.removeAttribute('data-caret');
            const range = document.createRange();
            range.setStart(element, 0);
            range.collapse(true);
            document.getSelection().removeAllRanges();
            document.getSelection().addRange(range);
            return '';
        })())JS"));
    // The script changed the selection behind the document, so the document is marked stale before
    // the next read.
    control.document().markStale();
}

void loadPage(EditPage::Control &control, const QString &body)
{
    EditPage::load(control, body);
    // The caret is placed only after loading, because the data-caret element must already be on
    // the page.
    caretIntoMarkedElement(control);
}

// The page after every change made through the mirror has reached it.
QString settledBody(EditPage::Control &control)
{
    // The result is unused; the query is made only to settle the page before the body is read.
    control.selection().type();
    return EditPage::body(control);
}

} // namespace

// The structure normaliser on a live editing page: each rule from a page with
// the caret to the page after it, and every page after it converts to topic
// XML that the topic document type accepts.
class tst_normaliser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        mCommon::CurrentLanguage = QStringLiteral("en");
        // Kept for the whole run; cleanupTestCase releases it.
        m_control = EditPage::shownControl();
        m_topic = ConverterSupport::describe(QString::fromUtf8(TestSupport::readAll(
            TestSupport::fixture(QStringLiteral("editor/roundtrip/empty.xml")))));
    }

    void cleanupTestCase() { m_control.reset(); }

    // before holds the page with its caret, after holds the expected body, and afterUndo is the
    // flag handed to run. The rule numbers group the cases by normaliser rule. For example, an
    // emptied paragraph titled "image" holding the caret becomes a plain paragraph with a
    // non-breaking space.
    void rules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("afterUndo");
        // Rule 1.
        QTest::newRow("font unwrapped") << QStringLiteral("<p>one <font color=\"red\">t|wo</font> three</p>")
                                        << QStringLiteral("<p>one two three</p>") << false;
        // Rule 2.
        QTest::newRow("header inside a paragraph") << QStringLiteral("<p>one <u>t|wo</u></p>")
                                                   << QStringLiteral("<p>one two</p>") << false;
        QTest::newRow("header at the start stays") << QStringLiteral("<p><u>He|ad</u>text</p>")
                                                   << QStringLiteral("<p><u>Head</u>text</p>") << false;
        QTest::newRow("bold header inside a paragraph") << QStringLiteral("<p>one <strong><u>t|wo</u>x</strong></p>")
                                                        << QStringLiteral("<p>one twox</p>") << false;
        // Rules 3 and 4.
        QTest::newRow("emptied image paragraph") << QStringLiteral("<p>x</p><p title=\"image\" data-caret=\"\"></p>")
                                                 << QStringLiteral("<p>x</p><p>&nbsp;</p>") << false;
        // A table split into several titled paragraphs is joined back, with the caption inside the
        // first paragraph, and the emptied last part becomes a plain paragraph.
        QTest::newRow("emptied table paragraph joins the split halves")
            << QStringLiteral("<p title=\"table\">%1</p><p title=\"table\"><em title=\"table\">cap</em></p>"
                              "<p title=\"table\" data-caret=\"\"></p>").arg(Table)
            << QStringLiteral("<p title=\"table\">%1<em title=\"table\">cap</em></p><p>&nbsp;</p>").arg(Table) << false;
        QTest::newRow("emptied table paragraph after a paragraph keeps its text")
            << QStringLiteral("<p>before</p><p>keep</p><p title=\"table\" data-caret=\"\"></p>")
            << QStringLiteral("<p>before</p><p>keep</p><p>&nbsp;</p>") << false;
        // Rules 5 and 6.
        QTest::newRow("image caption without its image")
            << QStringLiteral("<p title=\"image\"><em title=\"image\">ca|p</em></p>") << QStringLiteral("<p>cap</p>") << false;
        QTest::newRow("table caption without its table joins the split halves")
            << QStringLiteral("<p title=\"table\">%1</p><p title=\"table\"><em title=\"table\">x</em></p>"
                              "<p title=\"table\"><em title=\"table\">ca|p</em></p>").arg(Table)
            << QStringLiteral("<p title=\"table\">%1<em title=\"table\">x</em></p><p>cap</p>").arg(Table) << false;
        QTest::newRow("table caption after a paragraph keeps its text")
            << QStringLiteral("<p>before</p><p>keep</p><p title=\"table\"><em title=\"table\">ca|p</em></p>")
            << QStringLiteral("<p>before</p><p>keep</p><p>cap</p>") << false;
        // Rule 7, with nothing to undo.
        QTest::newRow("text after a caption moves out")
            << QStringLiteral("<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca|p</em>typed</p>")
            << ImageParagraph + QStringLiteral("<p>typed</p>") << false;
        // Rule 8.
        QTest::newRow("paragraph in a list item")
            << QStringLiteral("<ul><li>one<p>tw|o</p></li></ul>") << QStringLiteral("<ul><li>onetwo</li></ul>") << false;
        QTest::newRow("anchor in a paragraph in a list item")
            << QStringLiteral("<ul><li>a<p><a class=\"anchor\" name=\"anchor1\">x</a>y|</p></li></ul>")
            << QStringLiteral("<ul><li>axy</li></ul>") << false;
        QTest::newRow("line break and caption in a list item")
            << QStringLiteral("<ol><li>on|e<br>two<em>three</em></li></ol>") << QStringLiteral("<ol><li>onetwothree</li></ol>") << false;
        QTest::newRow("image in a list item") << QStringLiteral("<ul><li>on|e<img src=\"x.png\"></li></ul>")
                                              << QStringLiteral("<ul><li>one</li></ul>") << false;
        // Rule 9.
        QTest::newRow("paragraph in a note") << QStringLiteral("<dl><dd>on|e<p>two</p></dd></dl>")
                                             << QStringLiteral("<dl><dd>onetwo</dd></dl>") << false;
        QTest::newRow("list item in a note") << QStringLiteral("<dl><dd>a<li>b|</li></dd></dl>")
                                             << QStringLiteral("<dl><dd>ab</dd></dl>") << false;
        // Rule 11.
        QTest::newRow("list in a cell")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>ce|ll<ul><li>x</li></ul></td></tr></tbody></table></p>")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>cellx</td></tr></tbody></table></p>") << false;
        QTest::newRow("table in a cell")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>ce|ll<p title=\"table\">%1</p></td></tr></tbody></table></p>").arg(Table)
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>cell</td></tr></tbody></table></p>") << false;
        QTest::newRow("image paragraph in a cell stays")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c|%1</td></tr></tbody></table></p>").arg(ImageParagraph)
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c%1</td></tr></tbody></table></p>").arg(ImageParagraph) << false;
        QTest::newRow("titled paragraph of one child in a cell")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c|<p title=\"image\"><img src=\"x.png\"></p></td></tr></tbody></table></p>")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c</td></tr></tbody></table></p>") << false;
        QTest::newRow("anchor and line break in a cell")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c|<a class=\"anchor\" name=\"anchor2\">d</a><br></td></tr></tbody></table></p>")
            << QStringLiteral("<p title=\"table\"><table><tbody><tr><td>cd</td></tr></tbody></table></p>") << false;
        // After the user's undo with nothing left to undo: repaired, and the mark goes.
        QTest::newRow("list item after undo, nothing to undo")
            << QStringLiteral("<ul><li>one<p>tw|o</p></li></ul>") << QStringLiteral("<ul><li>onetwo</li></ul>") << true;
        QTest::newRow("caption after undo, nothing to undo")
            << QStringLiteral("<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca|p</em>typed</p>")
            << ImageParagraph + QStringLiteral("<p>typed</p>") << true;
    }

    // run takes the flag by reference and may clear it. Every row expects it false afterwards,
    // including the two rows that pass true when there is nothing to undo.
    void rules()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, afterUndo);
        loadPage(*m_control, Title + before);
        TopicNormaliser(*m_control).run(afterUndo);
        QCOMPARE(settledBody(*m_control), Title + after);
        QVERIFY(!afterUndo);
        savesValidTopic();
    }

    void titleElementsUnwrapped()
    {
        // Inline elements inside the title, here strong and a link, are removed and their text is
        // kept.
        loadPage(*m_control, QStringLiteral("<h1>Ti<strong>tl|e</strong><a href=\"x\">!</a></h1><p>x</p>"));
        bool afterUndo = false;
        TopicNormaliser(*m_control).run(afterUndo);
        QCOMPARE(settledBody(*m_control), QStringLiteral("<h1>Title!</h1><p>x</p>"));
        savesValidTopic();
    }

    // fixTablePartAfterList joins a caption paragraph onto a table paragraph only when the table
    // follows a list or note directly. A plain paragraph in between, or a table with no caption
    // part, leaves the body unchanged.
    void tablePartAfterList_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString caption = QStringLiteral("<p title=\"table\"><em title=\"table\">cap</em></p>");
        QTest::newRow("split table after a list")
            << QStringLiteral("<ul><li>i|tem</li></ul><p title=\"table\">%1</p>%2").arg(Table, caption)
            << QStringLiteral("<ul><li>item</li></ul><p title=\"table\">%1<em title=\"table\">cap</em></p>").arg(Table);
        QTest::newRow("split table after a note")
            << QStringLiteral("<dl><dd>i|tem</dd></dl><p title=\"table\">%1</p>%2").arg(Table, caption)
            << QStringLiteral("<dl><dd>item</dd></dl><p title=\"table\">%1<em title=\"table\">cap</em></p>").arg(Table);
        QTest::newRow("table not right after the list")
            << QStringLiteral("<ul><li>i|tem</li></ul><p>x</p><p title=\"table\">%1</p>%2").arg(Table, caption)
            << QStringLiteral("<ul><li>item</li></ul><p>x</p><p title=\"table\">%1</p>%2").arg(Table, caption);
        QTest::newRow("one table paragraph") << QStringLiteral("<ol><li>i|tem</li></ol><p title=\"table\">%1</p>").arg(Table)
                                             << QStringLiteral("<ol><li>item</li></ol><p title=\"table\">%1</p>").arg(Table);
    }

    void tablePartAfterList()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        loadPage(*m_control, Title + before);
        TopicNormaliser(*m_control).fixTablePartAfterList();
        QCOMPARE(settledBody(*m_control), Title + after);
        savesValidTopic();
    }

    // After the user's undo, a paragraph in a list item is undone, not
    // unwrapped, and the mark stays until a pass finds nothing to undo.
    void afterUndoUndoesAgain()
    {
        const QString clean = Title + QStringLiteral("<ul><li>one</li></ul>");
        loadPage(*m_control, Title + QStringLiteral("<ul><li>on|e</li></ul>"));
        HtmlDocument &page = m_control->document();
        // Child 0 of the body is the title, so child 1 is the list, and its first child is the
        // list item.
        HtmlNode *item = page.body()->childAt(1)->firstChild();
        HtmlNode *paragraph = item->appendChild(page.createElement(QStringLiteral("p")));
        paragraph->appendChild(page.createTextNode(QStringLiteral("two")));
        QCOMPARE(settledBody(*m_control), Title + QStringLiteral("<ul><li>one<p>two</p></li></ul>"));

        // The first pass undoes the paragraph and keeps the flag. The second pass finds nothing to
        // undo and clears it.
        bool afterUndo = true;
        TopicNormaliser(*m_control).run(afterUndo);
        QCOMPARE(settledBody(*m_control), clean);
        QVERIFY(afterUndo);
        TopicNormaliser(*m_control).run(afterUndo);
        QCOMPARE(settledBody(*m_control), clean);
        QVERIFY(!afterUndo);
        savesValidTopic();
    }

    // Typing after a caption is taken back whether or not the user undid.
    void textAfterCaptionUndone()
    {
        loadPage(*m_control, Title + QStringLiteral("<p title=\"image\"><img src=\"x.png\"><br><em title=\"image\">ca|p</em></p>"));
        HtmlDocument &page = m_control->document();
        HtmlNode *holder = page.body()->childAt(1);
        holder->appendChild(page.createTextNode(QStringLiteral("typed")));
        // Drops the closing "</p>" (4 characters) of ImageParagraph, so the typed text sits inside
        // the image paragraph after its caption.
        QCOMPARE(settledBody(*m_control), Title + ImageParagraph.left(ImageParagraph.size() - 4) + QStringLiteral("typed</p>"));
        bool afterUndo = false;
        TopicNormaliser(*m_control).run(afterUndo);
        // Unlike the rule 7 row, where the text moves to a new paragraph, here the typed text is
        // removed and the image paragraph is left as it was.
        QCOMPARE(settledBody(*m_control), Title + ImageParagraph);
        QVERIFY(!afterUndo);
    }

    // A page without a selection ends the pass before any rule, the mark kept.
    void noSelectionEndsThePass()
    {
        loadPage(*m_control, Title + QStringLiteral("<p>x</p>"));
        // Emptying the selection makes run throw HtmlDomError, and the flag passed in stays true.
        m_control->selection().empty();
        bool afterUndo = true;
        QVERIFY_THROWS_EXCEPTION(HtmlDomError, TopicNormaliser(*m_control).run(afterUndo));
        QVERIFY(afterUndo);
    }

private:
    void savesValidTopic()
    {
        // Saving must give non-empty XML, and an empty validation error means the topic document
        // type accepts it.
        const QString xml = ConverterSupport::save(m_control->document(), m_topic);
        QVERIFY(!xml.isEmpty());
        QCOMPARE(ConverterSupport::validationError(xml), QString());
    }

    std::unique_ptr<EditPage::Control> m_control;
    cTopic m_topic;
};

QTEST_MAIN(tst_normaliser)
#include "tst_normaliser.moc"
