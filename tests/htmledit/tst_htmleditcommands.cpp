/*
 * Drives the editing control's numbered commands against a live page on the offscreen screen. Each
 * test loads a page with the selection marked, runs execCommand or queryStatus, and compares the
 * page's own body with the document the control mirrors. One control serves every test: made in
 * initTestCase, dropped in cleanupTestCase, and after each test cleanup drops the pass watch and
 * leaves browse mode. Other tests count the scripts the control sends and the passes it times
 * through passTimed, to show that a display-changed pass and the first key after a caret placement
 * take what they need from the page's notice without asking the page again.
 */
#include "common/TestSupport.h"
#include "support/EditPage.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/sys/EventWait.h"

#include <QClipboard>
#include <QMimeData>
#include <QtTest>

using namespace HtmlEditCommand;

namespace {

// The table every table row of the tests uses: a paragraph titled "table" holding the table and an
// em caption, so a page and its result differ only in rows.
QString table(const QString &rows)
{
    return QStringLiteral("<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\"><tbody>") + rows
           + QStringLiteral("</tbody></table><em title=\"table\">caption</em></p>");
}

} // namespace

// The control's commands by number, and their status.
class tst_HtmlEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void execute_data();
    void execute();
    void status_data();
    void status();
    void blockFormatName_data();
    void blockFormatName();
    void unavailableCommandThrows();
    void passAsksThePageNothingMore_data();
    void passAsksThePageNothingMore();
    void caretMoveAsksThePageNothing();
    void statesAfterTyping_data();
    void statesAfterTyping();
    void firstKeyAsksNoStates_data();
    void firstKeyAsksNoStates();
    void firstKeySerialisesNoPage_data();
    void firstKeySerialisesNoPage();
    void handlersPushRaisesNoSecondPass();
    void copyAndCut();
    void pasteStatusFollowsClipboard_data();
    void pasteStatusFollowsClipboard();
    void browseModeDisablesEditing();

private:
    // Loads the page, places the caret by the script and waits for its
    // pass; passes counts the passes from then on, until the test's cleanup.
    void placeCaret(const QString &page, const QString &caret);
    // Types x as a key, and waits until the page holds it and a pass ended.
    void typeKey();

    // Made once for the whole run; each test loads its own page into it.
    std::unique_ptr<EditPage::Control> control;
    // Counts passTimed from the last placeCaret on.
    int passes = 0;
    // Kept so cleanup can drop the watch; disconnecting a connection never made finds nothing and
    // does no harm.
    QMetaObject::Connection passWatch;
};

void tst_HtmlEditCommands::initTestCase()
{
    control = EditPage::shownControl();
}

void tst_HtmlEditCommands::cleanupTestCase()
{
    control.reset();
}

void tst_HtmlEditCommands::cleanup()
{
    disconnect(passWatch);
    // Some tests leave the control in browse mode, where commands are disabled; the next test
    // needs an editable page.
    control->setBrowseMode(false);
}

void tst_HtmlEditCommands::execute_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("result");

    // Each row: page with marks, command, the value it takes, and the body expected after. Bold
    // wraps the selection in strong, not b.
    QTest::newRow("bold gives strong") << "<p>a[bc]d</p>" << int(Bold) << QVariant() << "<p>a<strong>bc</strong>d</p>";
    // Bold on a selection already bold takes it off, and the strong goes.
    QTest::newRow("bold off") << "<p>a<strong>[bc]</strong>d</p>" << int(Bold) << QVariant() << "<p>abcd</p>";
    QTest::newRow("italic gives em") << "<p>a[bc]d</p>" << int(Italic) << QVariant() << "<p>a<em>bc</em>d</p>";
    // With the value false, Italic on plain text adds no em.
    QTest::newRow("italic false leaves plain text") << "<p>a[bc]d</p>" << int(Italic) << QVariant(false)
                                                    << "<p>abcd</p>";
    QTest::newRow("underline") << "<p>[ab]cd</p>" << int(Underline) << QVariant() << "<p><u>ab</u>cd</p>";
    // RemoveFormat strips each inline format inside the selection: strong and u both go.
    QTest::newRow("remove format") << "<p>a<strong>[b<u>c</u>]</strong>d</p>" << int(RemoveFormat) << QVariant()
                                   << "<p>abcd</p>";

    // SetBlockFormat takes the format's name as its value; "Heading 1" makes the caret's block an
    // h1.
    QTest::newRow("heading 1") << "<p>a|b</p>" << int(SetBlockFormat) << QVariant(QStringLiteral("Heading 1")) << "<h1>ab</h1>";
    QTest::newRow("normal from heading") << "<h1>a|b</h1><p>c</p>" << int(SetBlockFormat) << QVariant(QStringLiteral("Normal"))
                                         << "<p>ab</p><p>c</p>";
    // Normal on what is already a paragraph keeps it, attributes and all.
    QTest::newRow("normal keeps a paragraph") << "<p class=\"print\">a|b</p>" << int(SetBlockFormat)
                                              << QVariant(QStringLiteral("Normal")) << "<p class=\"print\">ab</p>";
    // Text loose in the body is wrapped in a new paragraph.
    QTest::newRow("normal wraps loose text") << "a|b<p>c</p>" << int(SetBlockFormat) << QVariant(QStringLiteral("Normal"))
                                             << "<p>ab</p><p>c</p>";
    // Definition makes the block a dd inside a dl.
    QTest::newRow("definition") << "<p>a|b</p>" << int(SetBlockFormat) << QVariant(QStringLiteral("Definition"))
                                << "<dl><dd>ab</dd></dl>";
    // A block made Definition right after a dl joins it instead of starting a new one.
    QTest::newRow("definition joins the note before") << "<dl><dd>a</dd></dl><p>b|</p>" << int(SetBlockFormat)
                                                      << QVariant(QStringLiteral("Definition")) << "<dl><dd>a</dd><dd>b</dd></dl>";
    QTest::newRow("definition over two paragraphs") << "<p>[a</p><p>b]</p>" << int(SetBlockFormat)
                                                    << QVariant(QStringLiteral("Definition")) << "<dl><dd>a</dd><dd>b</dd></dl>";
    // Normal on a middle dd splits the dl around the new paragraph.
    QTest::newRow("normal splits a note") << "<dl><dd>a</dd><dd>b|</dd><dd>c</dd></dl>" << int(SetBlockFormat)
                                          << QVariant(QStringLiteral("Normal")) << "<dl><dd>a</dd></dl><p>b</p><dl><dd>c</dd></dl>";
    // Normal on the first item takes it out in front of the rest of the list.
    QTest::newRow("normal ends a list") << "<ul><li>a|</li><li>b</li></ul>" << int(SetBlockFormat)
                                        << QVariant(QStringLiteral("Normal")) << "<p>a</p><ul><li>b</li></ul>";
    QTest::newRow("normal on a whole list") << "<ol><li>[a</li><li>b]</li></ol>" << int(SetBlockFormat)
                                            << QVariant(QStringLiteral("Normal")) << "<p>a</p><p>b</p>";
    // In a table cell the new block goes inside the cell, leaving the table as it was.
    QTest::newRow("heading in a cell") << table(QStringLiteral("<tr><td>a|</td></tr>")) << int(SetBlockFormat)
                                       << QVariant(QStringLiteral("Heading 1")) << table(QStringLiteral("<tr><td><h1>a</h1></td></tr>"));

    // List commands run with ListOption; see execute.
    QTest::newRow("bulleted list") << "<p>a|b</p>" << int(BulletedList) << QVariant() << "<ul><li>ab</li></ul>";
    QTest::newRow("numbered list") << "<p>a|b</p>" << int(OrderedList) << QVariant() << "<ol><li>ab</li></ol>";
    QTest::newRow("list in a cell") << table(QStringLiteral("<tr><td>a|</td></tr>")) << int(BulletedList) << QVariant()
                                    << table(QStringLiteral("<tr><td><ul><li>a</li></ul></td></tr>"));
    QTest::newRow("list between paragraphs") << "<p>a</p><p>b|</p><p>c</p>" << int(OrderedList) << QVariant()
                                             << "<p>a</p><ol><li>b</li></ol><p>c</p>";
    // BulletedList in a bulleted list takes the list off again.
    QTest::newRow("bulleted list off") << "<ul><li>a|b</li></ul>" << int(BulletedList) << QVariant() << "<p>ab</p>";
    // Both paragraphs the selection spans become items of one list.
    QTest::newRow("two paragraphs to a list") << "<p>[a</p><p>b]</p>" << int(BulletedList) << QVariant()
                                              << "<ul><li>a</li><li>b</li></ul>";

    // A block's translation id goes with its text to the block that carries it.
    QTest::newRow("bullets keep the paragraph's id") << "<p transid=\"7trans\">a|b</p>" << int(BulletedList) << QVariant()
                                                    << "<ul transid=\"7trans\"><li>ab</li></ul>";
    // The paragraph before is left as it was; only the caret's block changes.
    QTest::newRow("numbers keep the paragraph's id") << "<p>x</p><p transid=\"7trans\">a|b</p>" << int(OrderedList) << QVariant()
                                                    << "<p>x</p><ol transid=\"7trans\"><li>ab</li></ol>";
    QTest::newRow("bullets off give the id back") << "<ul transid=\"7trans\"><li>a|b</li></ul>" << int(BulletedList) << QVariant()
                                                 << "<p transid=\"7trans\">ab</p>";
    // One list can pair with one translation only.
    QTest::newRow("two paired paragraphs to lists: each keeps its id")
        << "<p transid=\"1trans\">[a</p><p transid=\"2trans\">b]</p>" << int(BulletedList) << QVariant()
        << "<ul transid=\"1trans\"><li>a</li></ul><ul transid=\"2trans\"><li>b</li></ul>";
    // Of the paragraphs a whole list turns into, only the first carries the list's id.
    QTest::newRow("a whole list to paragraphs: the first takes the id")
        << "<ol transid=\"7trans\"><li>[a</li><li>b]</li></ol>" << int(SetBlockFormat) << QVariant(QStringLiteral("Normal"))
        << "<p transid=\"7trans\">a</p><p>b</p>";
    QTest::newRow("its first item out of a list: the item takes the list's id")
        << "<ul transid=\"7trans\"><li>a|</li><li>b</li></ul>" << int(SetBlockFormat) << QVariant(QStringLiteral("Normal"))
        << "<p transid=\"7trans\">a</p><ul><li>b</li></ul>";
    QTest::newRow("a later item out of a list: the list keeps its id")
        << "<ul transid=\"7trans\"><li>a</li><li>b|</li></ul>" << int(SetBlockFormat) << QVariant(QStringLiteral("Normal"))
        << "<ul transid=\"7trans\"><li>a</li></ul><p>b</p>";
    QTest::newRow("note keeps the paragraph's id") << "<p transid=\"7trans\">a|b</p>" << int(SetBlockFormat)
                                                  << QVariant(QStringLiteral("Definition")) << "<dl transid=\"7trans\"><dd>ab</dd></dl>";
    QTest::newRow("note off gives the id back") << "<dl transid=\"7trans\"><dd>a|b</dd></dl>" << int(SetBlockFormat)
                                               << QVariant(QStringLiteral("Normal")) << "<p transid=\"7trans\">ab</p>";
    // The paragraph does not join the dl before it, which has an id, and gets a dl of its own.
    QTest::newRow("a note with an id of its own is not joined")
        << "<dl transid=\"1trans\"><dd>a</dd></dl><p transid=\"2trans\">b|</p>" << int(SetBlockFormat)
        << QVariant(QStringLiteral("Definition")) << "<dl transid=\"1trans\"><dd>a</dd></dl><dl transid=\"2trans\"><dd>b</dd></dl>";
    QTest::newRow("a list with an id of its own is not joined")
        << "<p transid=\"2trans\">b|</p><ol transid=\"1trans\"><li>a</li></ol>" << int(OrderedList) << QVariant()
        << "<ol transid=\"2trans\"><li>b</li></ol><ol transid=\"1trans\"><li>a</li></ol>";
    QTest::newRow("a list with an id of its own is not joined at its end")
        << "<ul transid=\"1trans\"><li>a</li></ul><p transid=\"2trans\">b|</p>" << int(BulletedList) << QVariant()
        << "<ul transid=\"1trans\"><li>a</li></ul><ul transid=\"2trans\"><li>b</li></ul>";
    // A list with no id is joined: the new item goes first, and the joined list takes the
    // paragraph's id.
    QTest::newRow("a list without an id is joined")
        << "<p transid=\"2trans\">b|</p><ol><li>a</li></ol>" << int(OrderedList) << QVariant()
        << "<ol transid=\"2trans\"><li>b</li><li>a</li></ol>";

    // A header row, told apart by its class.
    const QString header = QStringLiteral("<tr class=\"header\"><td>h</td><td>i</td></tr>");
    // InsertRow adds an empty row above the caret's row, with as many cells as it has.
    QTest::newRow("insert row above") << table(header + QStringLiteral("<tr><td>a|</td><td>b</td></tr>")) << int(InsertRow) << QVariant()
                                      << table(header + QStringLiteral("<tr><td></td><td></td></tr><tr><td>a</td><td>b</td></tr>"));
    // The new row's cells take the class of the cells they copy.
    QTest::newRow("insert row keeps cell class")
        << table(QStringLiteral("<tr><td class=\"dottedBorder\">a|</td></tr>")) << int(InsertRow) << QVariant()
        << table(QStringLiteral("<tr><td class=\"dottedBorder\"></td></tr><tr><td class=\"dottedBorder\">a</td></tr>"));
    QTest::newRow("delete row") << table(header + QStringLiteral("<tr><td>a|</td><td>b</td></tr>")) << int(DeleteRow) << QVariant()
                                << table(header);
    // InsertColumn adds an empty cell to the left of the caret's column in each row, the header
    // row too.
    QTest::newRow("insert column left") << table(header + QStringLiteral("<tr><td>a</td><td>b|</td></tr>")) << int(InsertColumn)
                                        << QVariant()
                                        << table(QStringLiteral("<tr class=\"header\"><td>h</td><td></td><td>i</td></tr>"
                                                 "<tr><td>a</td><td></td><td>b</td></tr>"));
    // DeleteColumn removes the caret's column from each row.
    QTest::newRow("delete column") << table(header + QStringLiteral("<tr><td>a|</td><td>b</td></tr>")) << int(DeleteColumn) << QVariant()
                                   << table(QStringLiteral("<tr class=\"header\"><td>i</td></tr><tr><td>b</td></tr>"));

    const QString onlyHeader = QStringLiteral("<tr class=\"header\"><td>h|</td></tr>");
    // With only a header row, the new row goes above it.
    QTest::newRow("header-only: insert row") << table(onlyHeader) << int(InsertRow) << QVariant()
                                             << table(QStringLiteral("<tr><td></td></tr><tr class=\"header\"><td>h</td></tr>"));
    QTest::newRow("header-only: insert column") << table(onlyHeader) << int(InsertColumn) << QVariant()
                                                << table(QStringLiteral("<tr class=\"header\"><td></td><td>h</td></tr>"));
    // Deleting the table's last row removes the table but keeps the paragraph and its caption.
    QTest::newRow("header-only: delete row removes the table")
        << table(onlyHeader) << int(DeleteRow) << QVariant() << "<p title=\"table\"><em title=\"table\">caption</em></p>";

    const QString oneCell = QStringLiteral("<tr><td>x|</td></tr>");
    QTest::newRow("one cell: insert column") << table(oneCell) << int(InsertColumn) << QVariant()
                                             << table(QStringLiteral("<tr><td></td><td>x</td></tr>"));
    QTest::newRow("one cell: delete column removes the table")
        << table(oneCell) << int(DeleteColumn) << QVariant() << "<p title=\"table\"><em title=\"table\">caption</em></p>";
    QTest::newRow("one cell: delete row removes the table")
        << table(oneCell) << int(DeleteRow) << QVariant() << "<p title=\"table\"><em title=\"table\">caption</em></p>";

    // Rows of three, one and two cells; the caret is in the second cell of the last row.
    const QString ragged = QStringLiteral("<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr><tr><td>e</td><td>f|</td></tr>");
    // Each row gets an empty cell at the caret's column; the one-cell row, which has no cell
    // there, gets it after its own.
    QTest::newRow("ragged: insert column")
        << table(ragged) << int(InsertColumn) << QVariant()
        << table(QStringLiteral("<tr><td>a</td><td></td><td>b</td><td>c</td></tr><tr><td>d</td><td></td></tr>"
                 "<tr><td>e</td><td></td><td>f</td></tr>"));
    // Rows with a cell at the caret's column lose it; the one-cell row keeps its cell.
    QTest::newRow("ragged: delete column")
        << table(ragged) << int(DeleteColumn) << QVariant()
        << table(QStringLiteral("<tr><td>a</td><td>c</td></tr><tr><td>d</td></tr><tr><td>e</td></tr>"));
    // The new row copies the caret's row: two empty cells.
    QTest::newRow("ragged: insert row copies the row's cells")
        << table(ragged) << int(InsertRow) << QVariant()
        << table(QStringLiteral("<tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td></tr><tr><td></td><td></td></tr>"
                 "<tr><td>e</td><td>f</td></tr>"));
    // The caret in the row of one cell: only that row goes.
    QTest::newRow("ragged: delete the short row")
        << table(QStringLiteral("<tr><td>a</td><td>b</td></tr><tr><td>d|</td></tr>")) << int(DeleteRow) << QVariant()
        << table(QStringLiteral("<tr><td>a</td><td>b</td></tr>"));
}

void tst_HtmlEditCommands::execute()
{
    QFETCH(QString, page);
    QFETCH(int, command);
    QFETCH(QVariant, value);
    QFETCH(QString, result);
    EditPage::load(*control, page);
    // List commands need ListOption; every other command runs with DefaultOption.
    control->execCommand(command, command == BulletedList || command == OrderedList ? ListOption : DefaultOption, value);
    // The page's body and the control's mirror must both match, so a command also brings the
    // mirror up to date.
    QCOMPARE(EditPage::body(*control), result);
    QCOMPARE(control->document().body()->innerHTML(), result);
}

void tst_HtmlEditCommands::status_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("status");

    // Each row: page, command number, and the status queryStatus must give.
    QTest::newRow("bold available") << "<p>a|b</p>" << int(Bold) << int(Available);
    QTest::newRow("bold latched") << "<p><strong>a|b</strong></p>" << int(Bold) << int(Latched);
    QTest::newRow("underline latched") << "<p><u>a|b</u></p>" << int(Underline) << int(Latched);
    QTest::newRow("bulleted list latched") << "<ul><li>a|</li></ul>" << int(BulletedList) << int(Latched);
    QTest::newRow("numbered list latched") << "<ol><li>a|</li></ol>" << int(OrderedList) << int(Latched);
    QTest::newRow("numbered list in bullets") << "<ul><li>a|</li></ul>" << int(OrderedList) << int(Available);
    // With no mark in the text the page has no selection, and Bold is Disabled.
    QTest::newRow("no selection") << "<p>ab</p>" << int(Bold) << int(Disabled);
    // A number with no command behind it gives NotSupported rather than Disabled.
    QTest::newRow("not supported") << "<p>a|b</p>" << 5001 << int(NotSupported);
    QTest::newRow("set block format") << "<p>a|b</p>" << int(SetBlockFormat) << int(Available);
    // Table commands are Disabled outside a table.
    QTest::newRow("insert row outside a table") << "<p>a|b</p>" << int(InsertRow) << int(Disabled);
    QTest::newRow("insert row in a cell") << table(QStringLiteral("<tr><td>a|</td></tr>")) << int(InsertRow) << int(Available);
    QTest::newRow("delete column in a cell") << table(QStringLiteral("<tr><td>a|</td></tr>")) << int(DeleteColumn) << int(Available);
    // Copy needs selected text; a bare caret gives Disabled.
    QTest::newRow("copy with a caret") << "<p>a|b</p>" << int(Copy) << int(Disabled);
    QTest::newRow("copy with text") << "<p>[ab]</p>" << int(Copy) << int(Available);
    // A page just loaded has nothing to undo or redo.
    QTest::newRow("undo with nothing done") << "<p>a|b</p>" << int(Undo) << int(Disabled);
    QTest::newRow("redo with nothing undone") << "<p>a|b</p>" << int(Redo) << int(Disabled);
    QTest::newRow("find") << "<p>a|b</p>" << int(Find) << int(Available);
}

void tst_HtmlEditCommands::status()
{
    QFETCH(QString, page);
    QFETCH(int, command);
    QFETCH(int, status);
    EditPage::load(*control, page);
    QCOMPARE(control->queryStatus(command), status);
}

void tst_HtmlEditCommands::blockFormatName_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    // Each row: page and the block format name GetBlockFormat must return.
    QTest::newRow("paragraph") << "<p>a|b</p>" << "Normal";
    QTest::newRow("title") << "<h1>a|b</h1>" << "Heading 1";
    // The name is the block's, whatever inline format holds the caret.
    QTest::newRow("title, bold part") << "<h1>a<strong>b|</strong></h1>" << "Heading 1";
    QTest::newRow("note") << "<dl><dd>a|b</dd></dl>" << "Definition";
    // A list item and a table cell both read as Normal.
    QTest::newRow("list item") << "<ul><li>a|</li></ul>" << "Normal";
    QTest::newRow("cell") << table(QStringLiteral("<tr><td>a|</td></tr>")) << "Normal";
    QTest::newRow("loose text") << "a|b" << "Normal";
}

void tst_HtmlEditCommands::blockFormatName()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    EditPage::load(*control, page);
    // GetBlockFormat returns the name as a QVariant string.
    QCOMPARE(control->execCommand(GetBlockFormat).toString(), name);
}

void tst_HtmlEditCommands::unavailableCommandThrows()
{
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    // A command that is unavailable, unknown, or given a name with no format behind it throws
    // HtmlDomError instead of doing nothing.
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, control->execCommand(InsertRow));
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, control->execCommand(5001));
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, control->execCommand(SetBlockFormat, DefaultOption, QStringLiteral("Heading 9")));
    // None of the refused commands changed the page.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ab</p>"));
    EditPage::load(*control, QStringLiteral("<p>ab</p>"));
    // With no selection even GetBlockFormat throws.
    QVERIFY_THROWS_EXCEPTION(HtmlDomError, control->execCommand(GetBlockFormat));
}

void tst_HtmlEditCommands::passAsksThePageNothingMore_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("header");
    // Expected statuses of Bold, Underline and BulletedList, in that order, in the caret's block
    // after the key.
    QTest::addColumn<int>("bullets");
    // The browser counts a heading as bold.
    QTest::newRow("title") << "<h1>a|b</h1>" << "Heading 1" << int(Latched) << int(Available) << int(Available);
    QTest::newRow("bold text") << "<p><strong>a|b</strong></p>" << "Normal" << int(Latched) << int(Available) << int(Available);
    QTest::newRow("paragraph header") << "<p><u>a|b</u></p>" << "Normal" << int(Available) << int(Latched) << int(Available);
    QTest::newRow("list item") << "<ul><li>a|</li></ul>" << "Normal" << int(Available) << int(Available) << int(Latched);
    QTest::newRow("note") << "<dl><dd>a|b</dd></dl>" << "Definition" << int(Available) << int(Available) << int(Available);
}

// A keystroke's pass asks the page nothing: the page's notice of the key
// brought what changed, the block format, the command states and the
// changed flag its handlers ask, as the page has them after the key.
void tst_HtmlEditCommands::passAsksThePageNothingMore()
{
    QFETCH(QString, page);
    QFETCH(QString, format);
    QFETCH(int, bold);
    QFETCH(int, header);
    QFETCH(int, bullets);
    EditPage::load(*control, page);
    // Read now: what the load left to read is not the key's.
    control->document();
    // The starting values fail the checks below if the handler never runs: scripts is -1 and
    // inWait true.
    struct Asked
    {
        bool done = false;
        bool inWait = true;
        int scripts = -1;
        QString format;
        QList<int> states;
        bool changed = false;
    } asked;
    int scriptsAtKey = 0;
    int scriptsAtEnd = 0;
    const QMetaObject::Connection handler = connect(control.get(), &HtmlEditControl::displayChanged, this, [&] {
        // The handler acts once, on the first displayChanged whose mirror holds the typed x;
        // changes from other causes are skipped.
        if (asked.done || !control->document().body()->innerText().contains(QLatin1Char('x')))
            return;
        // Scripts are counted around the handler's reads: the block format, three states and the
        // changed flag must all be answered without one.
        const int before = control->scriptsSent();
        // The handler must not run inside another call's wait.
        asked.inWait = EventWait::isWaiting();
        asked.format = control->execCommand(GetBlockFormat).toString();
        for (const int command : {Bold, Underline, BulletedList})
            asked.states << control->queryStatus(command);
        asked.changed = control->isChanged();
        asked.scripts = control->scriptsSent() - before;
        asked.done = true;
    });
    // Only the first pass to end after the handler has run sets scriptsAtEnd; each later one finds
    // it already set.
    const QMetaObject::Connection ended = connect(control.get(), &HtmlEditControl::passTimed, this, [&] {
        if (asked.done && scriptsAtEnd == 0)
            scriptsAtEnd = control->scriptsSent();
    });
    EditPage::evaluate(*control, QStringLiteral("document.execCommand('insertText', false, 'x')"));
    // Counted after the script that typed, so the difference below covers the whole pass.
    scriptsAtKey = control->scriptsSent();
    // scriptsSent is already above zero from the load and the typing, so this waits only for that
    // pass to end.
    WAIT_VERIFY(scriptsAtEnd > 0, TestSupport::WaitLimit);
    disconnect(handler);
    disconnect(ended);
    QCOMPARE(asked.scripts, 0);
    // From the key to the pass's end, the control sent no script at all.
    QCOMPARE(scriptsAtEnd - scriptsAtKey, 0);
    QVERIFY(!asked.inWait);
    QCOMPARE(asked.format, format);
    QCOMPARE(asked.states, (QList<int>{bold, header, bullets}));
    // Typing marks the page changed.
    QVERIFY(asked.changed);
}

// A pass for a caret that moved over unchanged text takes the selection
// from the page's notice, without asking the page.
void tst_HtmlEditCommands::caretMoveAsksThePageNothing()
{
    EditPage::load(*control, QStringLiteral("<p>ab|c</p>"));
    // Read now: what the load left to read is not the move's.
    control->document();
    bool ended = false;
    const QMetaObject::Connection watch = connect(control.get(), &HtmlEditControl::passTimed, this, [&] { ended = true; });
    // Moves the caret from after "b" to after "a", over text that did not change; the comma gives
    // the script 0 as its value.
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1), 0"));
    // Counted after the move's own script, so only what the pass sends is measured.
    const int scriptsAtMove = control->scriptsSent();
    WAIT_VERIFY(ended, TestSupport::WaitLimit);
    disconnect(watch);
    // The pass sent no script.
    QCOMPARE(control->scriptsSent() - scriptsAtMove, 0);
    // The mirror holds the new caret.
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a|bc</p>"));
}

void tst_HtmlEditCommands::statesAfterTyping_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("then");
    QTest::addColumn<int>("bold");
    // then lists steps, split on ", ", that follow the first typed x; "read" checks right away
    // that Bold is Latched.
    QTest::newRow("typing on in bold text") << "<p><strong>a|b</strong></p>" << "type" << int(Latched);
    QTest::newRow("typing on in plain text") << "<p>a|b</p>" << "type" << int(Available);
    QTest::newRow("bold at the bare caret") << "<p>a|b</p>" << "bold" << int(Latched);
    // The browser drops a typing style when the caret moves.
    QTest::newRow("bold at the bare caret, the caret moved in the text") << "<p>a|b</p>" << "bold, read, move" << int(Available);
    // A style on the paragraph, not a command, makes the text bold.
    QTest::newRow("the paragraph made bold by a style") << "<p>a|b</p>" << "style" << int(Latched);
    // Browse mode makes every command Disabled.
    QTest::newRow("browse mode") << "<p>a|b</p>" << "browse" << int(Disabled);
}

// While text is typed at one caret the page keeps the command states it
// asked of the browser; whatever else happens there, they are the browser's again.
void tst_HtmlEditCommands::statesAfterTyping()
{
    QFETCH(QString, page);
    QFETCH(QString, then);
    QFETCH(int, bold);
    EditPage::load(*control, page);
    // Waits until the mirrored text is one character longer, so the control has the key.
    const auto type = [this] {
        const int before = control->document().body()->innerText().size();
        EditPage::evaluate(*control, QStringLiteral("document.execCommand('insertText', false, 'x')"));
        WAIT_COMPARE(control->document().body()->innerText().size(), before + 1, TestSupport::WaitLimit);
    };
    type();
    // Bold's state straight after the first key, kept for the plain typing rows.
    const int typed = control->queryStatus(Bold);
    for (const QString &step : then.split(QStringLiteral(", "))) {
        if (step == QLatin1String("type"))
            type();
        else if (step == QLatin1String("bold"))
            control->execCommand(Bold);
        else if (step == QLatin1String("move"))
            EditPage::evaluate(*control, QStringLiteral("getSelection().modify('move', 'backward', 'character'), 0"));
        else if (step == QLatin1String("style"))
            EditPage::evaluate(*control, QStringLiteral("document.body.firstChild.style.fontWeight = 'bold', 0"));
        else if (step == QLatin1String("browse"))
            control->setBrowseMode(true);
        else if (step == QLatin1String("read"))
            QCOMPARE(control->queryStatus(Bold), int(Latched));
    }
    // The state can settle after a step's pass, so it is awaited rather than read once.
    WAIT_COMPARE(control->queryStatus(Bold), bold, TestSupport::WaitLimit);
    // When the command is enabled the control's state must agree with the browser's own
    // queryCommandState.
    if (bold != Disabled)
        QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.queryCommandState('bold')")),
                 bold == Latched ? QStringLiteral("true") : QStringLiteral("false"));
    // For rows that only type, the state held straight after the first key is already the final
    // one.
    if (then == QLatin1String("type"))
        QCOMPARE(typed, bold);
}

void tst_HtmlEditCommands::placeCaret(const QString &page, const QString &caret)
{
    EditPage::load(*control, page);
    // Focus first, so that keys clicked later reach the page.
    EditPage::focus(*control);
    // Reset before the watch is made, so passes counts only from this placement.
    passes = 0;
    // Stored so cleanup can drop it when the test ends.
    passWatch = connect(control.get(), &HtmlEditControl::passTimed, this, [this] { ++passes; });
    EditPage::evaluate(*control, caret + QStringLiteral(", 0"));
    // Waits for the pass of the caret's move.
    WAIT_VERIFY(passes > 0, TestSupport::WaitLimit);
}

void tst_HtmlEditCommands::typeKey()
{
    const int passesAtKey = passes;
    // A real key event on the control's input target, not a script.
    QTest::keyClick(control->inputTarget(), 'x');
    // The page itself is asked, not the mirror, whether it holds the key.
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.body.textContent.includes('x'))")), QStringLiteral("true"),
                 TestSupport::WaitLimit);
    // Then a pass after the key must end.
    WAIT_VERIFY(passes > passesAtKey, TestSupport::WaitLimit);
}

void tst_HtmlEditCommands::firstKeyAsksNoStates_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bold");
    // Collapses into the paragraph at an offset equal to its child count, after its last child; x
    // then lands at the end of "ef".
    const QString atEnd = QStringLiteral("getSelection().collapse(document.body.firstChild, document.body.firstChild.childNodes.length)");
    // Offset 1 in the paragraph's first text node, between "a" and "b".
    const QString inText = QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)");
    QTest::newRow("caret after the block's last child") << "<p>ab<strong>cd</strong>ef</p>" << atEnd << "<p>ab<strong>cd</strong>efx</p>" << int(Available);
    QTest::newRow("caret in the text") << "<p>abc</p>" << inText << "<p>axbc</p>" << int(Available);
    QTest::newRow("caret in bold text") << "<p><strong>abc</strong></p>"
                                        << "getSelection().collapse(document.body.firstChild.firstChild.firstChild, 1)"
                                        << "<p><strong>axbc</strong></p>" << int(Latched);
}

// The first key typed where the caret was placed finds the command states
// the caret's pass asked of the browser: its notice, sent before the page
// shows the key, asks the browser nothing. The states it keeps are the
// browser's.
void tst_HtmlEditCommands::firstKeyAsksNoStates()
{
    QFETCH(QString, page);
    QFETCH(QString, caret);
    QFETCH(QString, typed);
    QFETCH(int, bold);
    placeCaret(page, caret);
    // The caret's own event has come: a probe answered after it.
    EditPage::evaluate(*control, QStringLiteral("0"));
    // The caret's event is handled before its state is read.
    QCoreApplication::processEvents();
    const int before = control->queryStatus(Bold);
    // Wraps the page's queryCommandState so each call adds one to window.asked; the original,
    // bound to the document, still answers.
    EditPage::evaluate(*control, QStringLiteral("window.asked = 0; window.ask = document.queryCommandState.bind(document);"
                                                " document.queryCommandState = command => (++window.asked, window.ask(command)), 0"));
    typeKey();
    // Read before the wrapper goes: how often the page was asked while the key went through.
    const QString asked = EditPage::evaluate(*control, QStringLiteral("String(window.asked)"));
    // Deleting the own property brings back the prototype's method.
    EditPage::evaluate(*control, QStringLiteral("delete document.queryCommandState, 0"));
    QCOMPARE(EditPage::body(*control), typed);
    // The key's handling asked the browser no command state.
    QCOMPARE(asked, QStringLiteral("0"));
    // The state read before the key matches the expected state as well.
    QCOMPARE(before, bold);
    QCOMPARE(control->queryStatus(Bold), bold);
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("String(document.queryCommandState('bold'))")),
             bold == Latched ? QStringLiteral("true") : QStringLiteral("false"));
}

void tst_HtmlEditCommands::firstKeySerialisesNoPage_data()
{
    // The page serialised reads its head and its body.
    QTest::addColumn<QString>("late");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QString>("undone");
    // Each row: an optional script that changes the page after it was made ready, how many times
    // innerHTML may be read through the key, and the body undo must give back.
    QTest::newRow("caret placed") << QString() << 0 << "<p>abc</p>";
    // Serialised once more, after the change's frame or for the key.
    QTest::newRow("the page changed after it was made ready")
        << "document.body.firstChild.title = 'late'" << 2 << "<p title=\"late\">abc</p>";
}

// The page before a new step of typing was serialised once the frame of
// the caret's move was made: the key that begins the step finds it, and
// its undo gives that page back.
void tst_HtmlEditCommands::firstKeySerialisesNoPage()
{
    QFETCH(QString, late);
    QFETCH(int, reads);
    QFETCH(QString, undone);
    placeCaret(QStringLiteral("<p>abc</p>"), QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    // A task posted after the frame that made the page ready runs after the page's own.
    EditPage::evaluate(*control, QStringLiteral("window.framed = false; requestAnimationFrame(() => { const channel = new MessageChannel();"
                                                " channel.port1.onmessage = () => window.framed = true; channel.port2.postMessage(null); }), 0"));
    // Waits for that task before counting.
    WAIT_COMPARE(EditPage::evaluate(*control, QStringLiteral("String(window.framed)")), QStringLiteral("true"), TestSupport::WaitLimit);
    // Replaces the innerHTML getter on Element.prototype with one that counts its reads, keeping
    // the setter; window.html keeps the original descriptor to put back.
    EditPage::evaluate(*control, QStringLiteral("window.serialised = 0; window.html = Object.getOwnPropertyDescriptor(Element.prototype, 'innerHTML');"
                                                " Object.defineProperty(Element.prototype, 'innerHTML', {configurable: true, set: html.set,"
                                                " get() { ++window.serialised; return window.html.get.call(this); }}), 0"));
    if (!late.isEmpty()) {
        // The late change's own pass must end before the key, so the key starts its step after it.
        const int passesAtChange = passes;
        EditPage::evaluate(*control, late + QStringLiteral(", 0"));
        WAIT_VERIFY(passes > passesAtChange, TestSupport::WaitLimit);
    }
    typeKey();
    const QString counted = EditPage::evaluate(*control, QStringLiteral("String(window.serialised)"));
    // The original descriptor goes back before the checks.
    EditPage::evaluate(*control, QStringLiteral("Object.defineProperty(Element.prototype, 'innerHTML', window.html), 0"));
    // Zero reads with the caret placed alone: the key serialised nothing; with a late change, head
    // and body once each.
    QCOMPARE(counted, QString::number(reads));
    // Undo of the first key gives back the page from before it, late change included.
    control->execCommand(Undo);
    QCOMPARE(EditPage::body(*control), undone);
}

// The page tells of the change a pass's handlers pushed as of any other;
// that state is the one the pass left, so no further pass follows.
void tst_HtmlEditCommands::handlersPushRaisesNoSecondPass()
{
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    int passes = 0;
    int scriptsAtEnd = 0;
    const QMetaObject::Connection handler = connect(control.get(), &HtmlEditControl::displayChanged, this, [&] {
        HtmlNode *paragraph = control->document().body()->firstChild();
        // Sets the title only while the paragraph holds x and has none, so the handler pushes
        // once.
        if (paragraph->innerText().contains(QLatin1Char('x')) && !paragraph->hasAttribute(QStringLiteral("title")))
            paragraph->setAttribute(QStringLiteral("title"), QStringLiteral("typed"));
    });
    const QMetaObject::Connection ended = connect(control.get(), &HtmlEditControl::passTimed, this, [&] {
        ++passes;
        // The scripts sent so far when the latest pass ended.
        scriptsAtEnd = control->scriptsSent();
    });
    EditPage::evaluate(*control, QStringLiteral("document.execCommand('insertText', false, 'x')"));
    WAIT_VERIFY(passes > 0, TestSupport::WaitLimit);
    // The page's word of the push came before this answer; a pass it raised would pull now.
    EditPage::evaluate(*control, QStringLiteral("0"));
    // Two rounds of events, so a pass raised by the push's word would start and pull.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    disconnect(handler);
    disconnect(ended);
    // Only the typing's pass ran.
    QCOMPARE(passes, 1);
    // The one script since the pass ended is the probe evaluate.
    QCOMPARE(control->scriptsSent() - scriptsAtEnd, 1);
    // The handler's push reached the page.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p title=\"typed\">axb</p>"));
}

void tst_HtmlEditCommands::copyAndCut()
{
    // The selection runs from after "a" into the strong, taking "b" and "c".
    EditPage::load(*control, QStringLiteral("<p>a[b<strong>c]</strong>d</p>"));
    control->execCommand(Copy);
    // Copy puts the selected text on the clipboard as plain text.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bc"));
    // The HTML form keeps the strong around "c".
    QCOMPARE(QApplication::clipboard()->mimeData()->html(), QStringLiteral("b<strong>c</strong>"));
    // Copy leaves the page as it was.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ab<strong>c</strong>d</p>"));

    control->execCommand(Cut);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bc"));
    // Cut takes the selection out; the emptied strong goes with it.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ad</p>"));

    QCOMPARE(control->queryStatus(Paste), int(Available));
    control->execCommand(Paste);
    // Paste brings the text back at the caret, here with no strong.
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>abcd</p>"));
}

void tst_HtmlEditCommands::pasteStatusFollowsClipboard_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("status");
    // Each row: what the clipboard holds, and Paste's status.
    QTest::newRow("cleared") << QString() << int(Disabled);
    // An image alone gives nothing to paste: Disabled.
    QTest::newRow("image only") << "image" << int(Disabled);
    QTest::newRow("text") << "text" << int(Available);
}

void tst_HtmlEditCommands::pasteStatusFollowsClipboard()
{
    QFETCH(QString, content);
    QFETCH(int, status);
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    QClipboard *clipboard = QApplication::clipboard();
    // Cleared first, so a row sees only what it puts on the clipboard.
    clipboard->clear();
    if (content == QStringLiteral("image")) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        clipboard->setImage(image);
    } else if (content == QStringLiteral("text")) {
        clipboard->setText(QStringLiteral("x"));
    }
    QCOMPARE(control->queryStatus(Paste), status);
    if (status == Disabled) {
        // A Disabled paste throws and leaves the page as it was.
        QVERIFY_THROWS_EXCEPTION(HtmlDomError, control->execCommand(Paste));
        QCOMPARE(EditPage::body(*control), QStringLiteral("<p>ab</p>"));
    }
}

void tst_HtmlEditCommands::browseModeDisablesEditing()
{
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    control->setBrowseMode(true);
    QVERIFY(control->browseMode());
    // In browse mode editing commands are Disabled.
    QCOMPARE(control->queryStatus(Bold), int(Disabled));
    QCOMPARE(control->queryStatus(SetBlockFormat), int(Disabled));
    // The page's designMode is turned off.
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.designMode")), QStringLiteral("off"));
    EditPage::load(*control, QStringLiteral("<p>a|b</p>"));
    // Browse mode stays on across a new page load.
    QCOMPARE(EditPage::evaluate(*control, QStringLiteral("document.designMode")), QStringLiteral("off"));
    control->setBrowseMode(false);
    // Leaving browse mode makes commands available again.
    QCOMPARE(control->queryStatus(Bold), int(Available));
}

QTEST_MAIN(tst_HtmlEditCommands)
#include "tst_htmleditcommands.moc"
