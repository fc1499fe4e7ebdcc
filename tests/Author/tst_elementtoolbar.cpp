/*
 * Drives the author window's element and alignment toolbars through a fixture that opens a project
 * and scripts the answers to any dialog a click opens. Data-driven rows show a page whose markers
 * set the caret, selection or selected object. Each row optionally queues a form answer, clicks
 * the button by its key, and compares the editor body, the anchor counter and the recorded
 * messages. Every such test also saves the page through EditorToXml and checks the topic for
 * validation errors. initTestCase must run first: it starts editing and gives the current topic
 * the ID and stamp used by every save.
 */
#include "common/TestSupport.h"
#include "editor/ElementButtonStates.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/xml/XmlDocument.h"
#include "store/mCommon.h"
#include "support/ConverterSupport.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QtTest>
#include <utility>

using namespace EditorPage;

namespace {

// Prepended by the rows to both the page shown and the expected body, so every page and every
// result starts with this heading.
const QString Title = QStringLiteral("<h1>T</h1>");
// A captioned image paragraph; %1 is the caption. Rows use it as a page, as an expected body, and
// with "*" inserted before "<img" to select the image as an object.
const QString Image = QStringLiteral("<p title=\"image\" class=\"\"><img src=\"img\\en\\main_window.png\" alt=\"PNG\" scale=\"100\">"
                                     "<br><em title=\"image\">%1</em></p>");
// A captioned table paragraph; %1 is the rows inside tbody, and the caption is always "cap".
const QString Table = QStringLiteral("<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\"><tbody>%1</tbody></table>"
                                     "<em title=\"table\">cap</em></p>");

} // namespace

// The element and table toolbars on Author's live editor, their dialogs
// answered through the seam. Every page they leave saves as a valid topic.
class tst_elementtoolbar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Redirects QStandardPaths to test locations, so the run does not read or write the user's
        // real settings.
        QStandardPaths::setTestModeEnabled(true);
        // startEditing returns a reference into m_fixture. The pointer stays usable as long as the
        // fixture member lives, which is the life of this test object.
        m_window = &m_fixture.startEditing();
        QVERIFY(m_window->ProjectIsOpen());
        m_window->CurrentTopic.setID(QStringLiteral("topic99"));
        m_window->CurrentTopic.setStamp(QStringLiteral("s"));
    }

    // Runs after every test function and every data row. Form answers queued by one row cannot
    // answer another row's dialog, and later checks of messages() and shown() see only that row's
    // dialogs.
    void cleanup() { m_fixture.script().clear(); }

    void buttons_data()
    {
        QTest::addColumn<QString>("key");
        // "[" "]" a selection, "|" the caret; "*" before a tag selects that
        // element as an object.
        QTest::addColumn<QString>("page");
        // The scripted reply passed to ElementDialogs::answer. If it is empty, no form is scripted
        // and no dialog is expected.
        QTest::addColumn<QString>("answer");
        // What the dialog presented, as ElementDialogs::answer writes it into `presented`. If it
        // is empty, nothing must have been presented.
        QTest::addColumn<QString>("shown");
        // "%1": the anchor identifier drawn.
        QTest::addColumn<QString>("after");

        // Rows without a dialog leave answer and shown empty. Title is prepended to both page and
        // after, so a row names only what follows the heading.
        auto row = [](const char *name, const QString &key, const QString &page, const QString &after) {
            QTest::newRow(name) << key << Title + page << QString() << QString() << Title + after;
        };
        // Like row, but a dialog is answered with `answer`, and its presented contents must equal
        // `shown`.
        auto dialogRow = [](const char *name, const QString &key, const QString &page, const QString &answer, const QString &shown,
                            const QString &after) { QTest::newRow(name) << key << Title + page << answer << shown << Title + after; };

        // The page already starts with Title, so this second h1 with the caret in it is the one
        // the button turns back into a paragraph.
        row("title toggled back", QStringLiteral("Topic Title"), QStringLiteral("<p>x</p><h1>Ti|tle</h1>"),
            QStringLiteral("<p>x</p><p>Title</p>"));
        row("paragraph from a note", QStringLiteral("Paragraph"), QStringLiteral("<dl><dd>no|te</dd></dl>"), QStringLiteral("<p>note</p>"));
        row("note", QStringLiteral("Note"), QStringLiteral("<p>te|xt</p>"), QStringLiteral("<dl><dd>text</dd></dl>"));
        row("note toggled back", QStringLiteral("Note"), QStringLiteral("<dl><dd>te|xt</dd></dl>"), QStringLiteral("<p>text</p>"));
        row("bold", QStringLiteral("Sign"), QStringLiteral("<p>a[bc]d</p>"), QStringLiteral("<p>a<strong>bc</strong>d</p>"));
        row("paragraph header", QStringLiteral("ParaHeader"), QStringLiteral("<p>[head]text</p>"), QStringLiteral("<p><u>head</u>text</p>"));
        row("paragraph header off", QStringLiteral("ParaHeader"), QStringLiteral("<p><u>he|ad</u>text</p>"), QStringLiteral("<p>headtext</p>"));
        // A header holds plain text only; what else it holds is read as its text, once.
        row("header holding bold text", QStringLiteral("ParaHeader"), QStringLiteral("<p><u>h|<strong>ea</strong>d</u>x</p>"),
            QStringLiteral("<p>headx</p>"));
        row("bulleted list", QStringLiteral("Bulleted List"), QStringLiteral("<p>it|em</p>"), QStringLiteral("<ul><li>item</li></ul>"));
        row("bulleted list toggled back", QStringLiteral("Bulleted List"), QStringLiteral("<ul><li>it|em</li></ul>"),
            QStringLiteral("<p>item</p>"));
        row("numbered list", QStringLiteral("Ordered List"), QStringLiteral("<p>it|em</p>"), QStringLiteral("<ol><li>item</li></ol>"));
        // A note cannot hold a list; the paragraph its title heads stays in it.
        const QString titledNote = QStringLiteral("<dl><dd><strong>Note</strong></dd>%1</dl>");
        // A note titled by a bold "Note" paragraph, followed by a single paragraph that holds the
        // caret.
        const QString onlyParagraph = titledNote.arg(QStringLiteral("<dd>te|xt</dd>"));
        // std::pair deduction decays each name literal to const char*, so all four pairs share one
        // type and fit one initializer list. Every key leaves this note exactly as it was, with
        // only the caret marker gone.
        for (const auto &[name, key] : {std::pair{"bullets in a note's only paragraph", QStringLiteral("Bulleted List")},
                                        std::pair{"numbers in a note's only paragraph", QStringLiteral("Ordered List")},
                                        std::pair{"paragraph from a note's only paragraph", QStringLiteral("Paragraph")},
                                        std::pair{"note off in a note's only paragraph", QStringLiteral("Note")}})
            row(name, key, onlyParagraph, titledNote.arg(QStringLiteral("<dd>text</dd>")));
        // With a second paragraph after it, the caret's paragraph still may not become a list, so
        // the note is unchanged.
        row("bullets in a note's first paragraph", QStringLiteral("Bulleted List"),
            titledNote.arg(QStringLiteral("<dd>o|ne</dd><dd>two</dd>")), titledNote.arg(QStringLiteral("<dd>one</dd><dd>two</dd>")));
        // The last paragraph leaves the titled note and follows it as a one-item bulleted list,
        // while the first paragraph stays in the note.
        row("bullets in a note's last paragraph", QStringLiteral("Bulleted List"),
            titledNote.arg(QStringLiteral("<dd>one</dd><dd>t|wo</dd>")),
            titledNote.arg(QStringLiteral("<dd>one</dd>")) + QStringLiteral("<ul><li>two</li></ul>"));
        // Without a title, the whole note becomes a list.
        row("bullets in a note without title", QStringLiteral("Bulleted List"), QStringLiteral("<dl><dd>te|xt</dd></dl>"),
            QStringLiteral("<ul><li>text</li></ul>"));
        // Bold over a whole paragraph of a note without title makes no title.
        row("bold over a note's only paragraph", QStringLiteral("Sign"), QStringLiteral("<dl><dd>[text]</dd></dl>"),
            QStringLiteral("<dl><dd><strong>text</strong></dd></dl>"));
        row("bold over a note's last paragraph", QStringLiteral("Sign"), QStringLiteral("<dl><dd>one</dd><dd>[two]</dd></dl>"),
            QStringLiteral("<dl><dd>one</dd><dd><strong>two</strong></dd></dl>"));
        // The only "No" in the built page is in the title, so the caret lands there. The title
        // becomes a list item before the note, and the remaining paragraph stays a note.
        row("bullets in a note's title", QStringLiteral("Bulleted List"), titledNote.arg(QStringLiteral("<dd>text</dd>")).replace(QStringLiteral("No"), QStringLiteral("N|o")),
            QStringLiteral("<ul><li><strong>Note</strong></li></ul><dl><dd>text</dd></dl>"));
        row("numbered list toggled back", QStringLiteral("Ordered List"), QStringLiteral("<ol><li>it|em</li></ol>"),
            QStringLiteral("<p>item</p>"));
        // Output markers are written as the block's class. Pressing the same marker again removes
        // it, and the other marker replaces it.
        row("printed output", QStringLiteral("Printed Output"), QStringLiteral("<p>te|xt</p>"), QStringLiteral("<p class=\"print\">text</p>"));
        row("printed output twice", QStringLiteral("Printed Output"), QStringLiteral("<p class=\"print\">te|xt</p>"),
            QStringLiteral("<p>text</p>"));
        row("online replaces printed", QStringLiteral("Online Output"), QStringLiteral("<p class=\"print\">te|xt</p>"),
            QStringLiteral("<p class=\"online\">text</p>"));
        row("marker on a note", QStringLiteral("Online Output"), QStringLiteral("<dl><dd>n|</dd></dl>"),
            QStringLiteral("<dl class=\"online\"><dd>n</dd></dl>"));
        // Inside a list item the marker changes nothing.
        row("marker in a list", QStringLiteral("Printed Output"), QStringLiteral("<ul><li>it|em</li></ul>"),
            QStringLiteral("<ul><li>item</li></ul>"));
        // In a cell, the marker goes on the paragraph wrapping the table. Table is const, so the
        // expected page is built on a copy, gaining class="print" before the rows are filled in.
        row("marker in a cell", QStringLiteral("Printed Output"), Table.arg(QStringLiteral("<tr><td>c|</td></tr>")),
            QString(Table).replace(QStringLiteral("<p title=\"table\""), QStringLiteral("<p title=\"table\" class=\"print\""))
                .arg(QStringLiteral("<tr><td>c</td></tr>")));
        // %1 stands for the drawn anchor name. buttons() fills in "anchor" plus the counter read
        // before the click, increased by one.
        row("anchor over a selection", QStringLiteral("Anchor"), QStringLiteral("<p>a[bc]d</p>"),
            QStringLiteral("<p>a<a name=\"%1\" class=\"anchor\">anchor description</a>d</p>"));
        // With the caret already inside an anchor, no new anchor is drawn and the counter stays.
        row("anchor inside an anchor", QStringLiteral("Anchor"), QStringLiteral("<p>a<a class=\"anchor\" name=\"anchor1\">b|c</a></p>"),
            QStringLiteral("<p>a<a class=\"anchor\" name=\"anchor1\">bc</a></p>"));
        // "*" selects the table as an object, and Paragraph leaves it untouched.
        row("table selected: no paragraph", QStringLiteral("Paragraph"), QStringLiteral("<p title=\"table\">*<table><tbody><tr><td>c</td></tr></tbody></table></p>"),
            QStringLiteral("<p title=\"table\"><table><tbody><tr><td>c</td></tr></tbody></table></p>"));
        // With the image selected as an object, Sign adds no bold.
        row("image selected: no bold", QStringLiteral("Sign"), Image.arg(QStringLiteral("cap")).replace(QStringLiteral("<img"), QStringLiteral("*<img")),
            Image.arg(QStringLiteral("cap")));

        // The answer reads "web <address>|<text>". The selection "link " is offered as "link" with
        // an empty address. It is replaced by the link, so the selected blank is not kept: "a link
        // b" becomes "a " + link + "b".
        dialogRow("web link over text and its blank", QStringLiteral("Link"), QStringLiteral("<p>a [link ]b</p>"),
                  QStringLiteral("web https://example.org/|link"), QStringLiteral("web |link"),
                  QStringLiteral("<p>a <a href=\"https://example.org/\" target=\"web\">link</a>b</p>"));
        // At a bare caret the dialog offers "local " with no target. The inserted text is
        // generated from the target: topic2 gives "link to topic2".
        dialogRow("local link at the caret", QStringLiteral("Link"), QStringLiteral("<p>a|b</p>"), QStringLiteral("local topic2"),
                  QStringLiteral("local "), QStringLiteral("<p>a<a href=\"topic2\" target=\"local\">link to topic2</a>b</p>"));
        // Editing an existing link prefills the dialog with its address and text, and the answer
        // replaces both.
        dialogRow("link edited", QStringLiteral("Link"), QStringLiteral("<p>x <a href=\"https://old.org/\" target=\"web\">o|ld</a> y</p>"),
                  QStringLiteral("web https://new.org/|new"), QStringLiteral("web https://old.org/|old"),
                  QStringLiteral("<p>x <a href=\"https://new.org/\" target=\"web\">new</a> y</p>"));
        // A local link's text is generated again from the new target: topic4 gives "link to
        // topic4".
        dialogRow("local link edited", QStringLiteral("Link"), QStringLiteral("<p>x <a href=\"topic2\" target=\"local\">link to to|pic2</a></p>"),
                  QStringLiteral("local topic4"), QStringLiteral("local topic2"),
                  QStringLiteral("<p>x <a href=\"topic4\" target=\"local\">link to topic4</a></p>"));
        // Neither Cancel nor closing by the frame changes the existing link.
        dialogRow("link edit cancelled", QStringLiteral("Link"), QStringLiteral("<p>x <a href=\"https://old.org/\" target=\"web\">o|ld</a></p>"),
                  QStringLiteral("Cancel"), QStringLiteral("web https://old.org/|old"),
                  QStringLiteral("<p>x <a href=\"https://old.org/\" target=\"web\">old</a></p>"));
        dialogRow("link edit closed by the frame", QStringLiteral("Link"),
                  QStringLiteral("<p>x <a href=\"https://old.org/\" target=\"web\">o|ld</a></p>"), QStringLiteral("frame"),
                  QStringLiteral("web https://old.org/|old"), QStringLiteral("<p>x <a href=\"https://old.org/\" target=\"web\">old</a></p>"));
        // The answer reads file|alt|scale|caption|option. optPrint writes class="print". The same
        // picture inserted at scale 100 comes out 24 by 24 (see imageImportedAndInserted), so
        // scale 50 writes width and height 12.
        dialogRow("image edited", QStringLiteral("Image"), Image.arg(QStringLiteral("ca|p")) + QStringLiteral("<p>x</p>"),
                  QStringLiteral("image icon_new.png|PNG|50|new caption|optPrint"), QStringLiteral("image main_window.png|PNG|100|cap|optBoth"),
                  QStringLiteral("<p title=\"image\" class=\"print\"><img src=\"img\\en\\icon_new.png\" alt=\"PNG\" scale=\"50\" width=\"12\" "
                                 "height=\"12\"><br><em title=\"image\">new caption</em></p><p>x</p>"));
        // The selected image's values prefill the dialog. Its class="" is presented as optBoth,
        // and closing by the frame leaves it unchanged.
        dialogRow("image selected, closed by the frame", QStringLiteral("Image"),
                  Image.arg(QStringLiteral("cap")).replace(QStringLiteral("<img"), QStringLiteral("*<img")), QStringLiteral("frame"),
                  QStringLiteral("image main_window.png|PNG|100|cap|optBoth"), Image.arg(QStringLiteral("cap")));
        // A scale that is not a number is kept as typed, and no width or height is written. The
        // dialog's defaults are shown, and the new image takes the place of the empty caret
        // paragraph.
        dialogRow("image without size", QStringLiteral("Image"), QStringLiteral("<p>x</p><p>|</p>"),
                  QStringLiteral("image main_window.png|PNG|abc|cap|optOnline"),
                  QStringLiteral("image account_dialog.png|PNG|100|image description|optBoth"),
                  QStringLiteral("<p>x</p><p title=\"image\" class=\"online\"><img src=\"img\\en\\main_window.png\" alt=\"PNG\" scale=\"abc\">"
                                 "<br><em title=\"image\">cap</em></p>"));
        // Judging by these rows, the answer reads rows|columns|header|border|caption. Here that
        // gives 3 rows of 2 empty cells, the first marked class="header", border 1, and an empty
        // paragraph after the table.
        dialogRow("table", QStringLiteral("Table"), QStringLiteral("<p>x</p><p>|</p>"), QStringLiteral("table 3|2|1|1|cap"),
                  QStringLiteral("table"),
                  QStringLiteral("<p>x</p><p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\"><tbody>"
                                 "<tr class=\"header\"><td></td><td></td></tr><tr><td></td><td></td></tr><tr><td></td><td></td></tr>"
                                 "</tbody></table><em title=\"table\">cap</em></p><p></p>"));
        // With border 0, every cell gets class="dottedBorder". An empty caption still writes an
        // empty em.
        dialogRow("table of one header row without border", QStringLiteral("Table"), QStringLiteral("<p>x</p><p>|</p>"),
                  QStringLiteral("table 1|2|1|0|"), QStringLiteral("table"),
                  QStringLiteral("<p>x</p><p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"0\"><tbody>"
                                 "<tr class=\"header\"><td class=\"dottedBorder\"></td><td class=\"dottedBorder\"></td></tr>"
                                 "</tbody></table><em title=\"table\"></em></p><p></p>"));
        // With no rows or no columns, nothing is inserted and no message is shown; only the caret
        // marker is gone.
        dialogRow("table of 0 rows", QStringLiteral("Table"), QStringLiteral("<p>x|</p>"), QStringLiteral("table 0|2|1|1|cap"),
                  QStringLiteral("table"), QStringLiteral("<p>x</p>"));
        dialogRow("table of 0 columns", QStringLiteral("Table"), QStringLiteral("<p>x|</p>"), QStringLiteral("table 2|0|1|1|cap"),
                  QStringLiteral("table"), QStringLiteral("<p>x</p>"));
    }

    void buttons()
    {
        QFETCH(QString, key);
        QFETCH(QString, page);
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        // Read before the click, so an anchor row expects the name built from this value plus one.
        const int counter = m_fixture.anchorCounter();
        // The "*" marker is not markup, so it is stripped from the page shown. selectMarkedObject
        // still reads it from the unstripped page.
        showPage(*m_window, QString(page).remove(QLatin1Char('*')));
        selectMarkedObject(page);
        QString presented;
        // Only dialog rows script a form. For the others, `presented` stays empty to match their
        // empty `shown`.
        if (!answer.isEmpty())
            m_fixture.script().onForm(ElementDialogs::answer(presented, answer));
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), key));

        QCOMPARE(presented, shown);
        // Only anchor rows carry "%1" in their expected body.
        const bool anchor = after.contains(QLatin1String("%1"));
        // For example, with the counter at 4 before the click, the expected name is "anchor5".
        QCOMPARE(body(*m_window), anchor ? after.arg(QStringLiteral("anchor%1").arg(counter + 1)) : after);
        // The counter advances by exactly one for anchor rows and stays put for all others.
        QCOMPARE(m_fixture.anchorCounter(), anchor ? counter + 1 : counter);
        // Neither a message box nor anything left unanswered in the script is allowed.
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(m_fixture.script().unanswered(), QStringList());
        QString topic;
        // Every page a row leaves must save and pass validation.
        QVERIFY(m_window->EditorToXml(topic));
        QCOMPARE(ConverterSupport::validationError(topic), QString());
    }

    // With the caret in an element inside the header, the header stays.
    void headerNestedInTheUStays()
    {
        const QString page = Title + QStringLiteral("<p><u>h<strong>ea</strong>d</u>x</p>");
        // "ea<" occurs only before the closing strong tag, so the caret lands inside the bold text
        // within the header.
        showPage(*m_window, QString(page).replace(QStringLiteral("ea<"), QStringLiteral("e|a<")));
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("ParaHeader")));
        // Besides the unchanged body, no dialog may have been shown.
        QCOMPARE(body(*m_window), page);
        QCOMPARE(m_fixture.script().shown().size(), 0);
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("after");
        // Each cell is placed as the only cell of a single-row Table, with the caret marked in it.
        QTest::newRow("caret in the cell's text") << QStringLiteral("Align Center") << QStringLiteral("<td>a|b</td>")
                                                  << QStringLiteral("<td align=\"center\">ab</td>");
        QTest::newRow("caret in bold text") << QStringLiteral("Align Right") << QStringLiteral("<td>a<strong>b|c</strong></td>")
                                            << QStringLiteral("<td align=\"right\">a<strong>bc</strong></td>");
        QTest::newRow("caret in a link")
            << QStringLiteral("Align Left") << QStringLiteral("<td><a href=\"topic2\" target=\"local\">link to to|pic2</a></td>")
            << QStringLiteral("<td align=\"left\"><a href=\"topic2\" target=\"local\">link to topic2</a></td>");
        QTest::newRow("cell already aligned") << QStringLiteral("Align Left") << QStringLiteral("<td align=\"right\">a|b</td>")
                                              << QStringLiteral("<td align=\"left\">ab</td>");
        // The new empty row is inserted before the caret's row. The expected string closes and
        // reopens a row inside the `<tr>%1</tr>` template.
        QTest::newRow("row inserted") << QStringLiteral("Insert Row") << QStringLiteral("<td>a|b</td>")
                                      << QStringLiteral("<td></td></tr><tr><td>ab</td>");
        // The new empty cell is inserted before the caret's cell.
        QTest::newRow("column inserted") << QStringLiteral("Insert Column") << QStringLiteral("<td>a|b</td>")
                                         << QStringLiteral("<td></td><td>ab</td>");
    }
    void alignment()
    {
        QFETCH(QString, key);
        QFETCH(QString, cell);
        QFETCH(QString, after);
        // The same template wraps both the cell shown and the expected cell, so only the cell's
        // markup differs.
        const QString row = QStringLiteral("<tr>%1</tr>");
        showPage(*m_window, Title + Table.arg(row.arg(cell)));
        m_window->tlbAlign_ButtonClick(m_fixture.button(QStringLiteral("tlbAlign"), key));
        QCOMPARE(body(*m_window), Title + Table.arg(row.arg(after)));
        QString topic;
        QVERIFY(m_window->EditorToXml(topic));
        QCOMPARE(ConverterSupport::validationError(topic), QString());
    }

    // Typed texts and chosen file names reach the page as text: they come
    // back from saving and showing the topic as typed.
    void typedTextsSurviveSaveAndShow()
    {
        // Holds &, < and quotes, which must be written as escaped text rather than read as markup.
        const QString odd = QStringLiteral("a & b < c \"d\"");
        const QString picture = QStringLiteral("x\"&<y.png");
        // A copy of a project picture under a file name containing the same characters.
        QVERIFY(QFile::copy(m_fixture.projectFolder() + QStringLiteral("img/en/icon_new.png"),
                            m_fixture.projectFolder() + QStringLiteral("img/en/") + picture));
        showPage(*m_window, Title + QStringLiteral("<p>x|</p>"));
        QString shown;
        // Three clicks insert the same odd text as link text, as table caption and as image
        // caption. The link address carries & and quotes.
        m_fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("web https://e.org/?a=1&b=\"2\"|") + odd));
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Link")));
        m_fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("table 1|1|0|1|") + odd));
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Table")));
        m_fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("image %1|PNG|100|%2|optBoth").arg(picture, odd)));
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Image")));
        QCOMPARE(m_fixture.script().messages(), QStringList());

        QString topic;
        QVERIFY(m_window->EditorToXml(topic));
        QCOMPARE(ConverterSupport::validationError(topic), QString());
        XmlDocument saved;
        // The saved topic is parsed back without validation and shown again, so texts and
        // addresses are compared after a full round trip.
        saved.setValidateOnParse(false);
        QVERIFY(saved.loadXML(topic));
        m_window->XmlToEditor(saved);
        HtmlDocument &page = m_window->dEdit->document();
        QStringList texts;
        QStringList values;
        collect(page.body(), texts, values);
        // Each insertion must come back as one whole text node equal to odd, three in all. On
        // failure the joined texts are printed.
        QVERIFY2(texts.count(odd) == 3, qPrintable(texts.join(QLatin1Char('/'))));
        QVERIFY2(values.contains(QStringLiteral("https://e.org/?a=1&b=\"2\"")), qPrintable(values.join(QLatin1Char('/'))));
        QVERIFY2(values.contains(QStringLiteral("img\\en\\") + picture), qPrintable(values.join(QLatin1Char('/'))));
    }

    // A picture from outside the project is imported into the language's
    // image folder and inserted.
    void imageImportedAndInserted()
    {
        // The directory and the picture in it are removed when `outside` leaves scope.
        QTemporaryDir outside;
        const QString source = outside.filePath(QStringLiteral("scan.png"));
        QVERIFY(QFile::copy(m_fixture.projectFolder() + QStringLiteral("img/en/icon_new.png"), source));
        showPage(*m_window, Title + QStringLiteral("<p>x</p><p>|</p>"));
        // The form script imports, then inserts. The import's file chooser is answered with
        // `source`, which is queued before the click.
        m_fixture.script().onForm([](QDialog &form) {
            form.findChild<QAbstractButton *>(QStringLiteral("cmdImport"))->click();
            form.findChild<QAbstractButton *>(QStringLiteral("cmdInsert"))->click();
        });
        m_fixture.script().chooseOpenFile(source);
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Image")));
        // The picture is copied into the project's English image folder under its own name.
        QVERIFY(QFile::exists(m_fixture.projectFolder() + QStringLiteral("img/en/scan.png")));
        // The defaults from the dialog stay: caption "image description", scale 100, and optBoth
        // written as class="".
        QCOMPARE(body(*m_window),
                 Title + QStringLiteral("<p>x</p><p title=\"image\" class=\"\"><img src=\"img\\en\\scan.png\" alt=\"PNG\" scale=\"100\" "
                                        "width=\"24\" height=\"24\"><br><em title=\"image\">image description</em></p>"));
        QCOMPARE(m_fixture.script().messages(), QStringList());
    }

    // A failure ends the click with the toolbar's message and its reason:
    // here the page lost its selection while the link dialog was open.
    void failureIsReportedWithItsReason()
    {
        showPage(*m_window, Title + QStringLiteral("<p>x|</p>"));
        QString presented;
        const ScriptedDialogs::FormScript answer = ElementDialogs::answer(presented, QStringLiteral("local topic2"));
        // The selection is emptied while the dialog is open, and only then is the scripted answer
        // given.
        m_fixture.script().onForm([this, answer](QDialog &form) {
            m_window->dEdit->selection().empty();
            answer(form);
        });
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Link")));
        // The message is "ERROR: ", the handler's name, a blank line and the reason, and it is
        // shown with the Exclamation style.
        QCOMPARE(m_fixture.script().messages(),
                 QStringList{QStringLiteral("ERROR: tlbElements_ButtonClick\r\n\r\nThe page has no selection.")});
        QCOMPARE(m_fixture.script().shown().last().style, int(Dialogs::Exclamation));
        // The failed click leaves the page unchanged.
        QCOMPARE(body(*m_window), Title + QStringLiteral("<p>x</p>"));
    }

    // With no caret in the page (never clicked into) a click has no place to
    // act: nothing happens, and no error is told.
    void noCaretNoAction_data()
    {
        QTest::addColumn<QString>("key");
        // One row per key that ElementButtonStates knows, named by the key.
        for (const QString &key : ElementButtonStates::keys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void noCaretNoAction()
    {
        QFETCH(QString, key);
        showPage(*m_window, Title + QStringLiteral("<p>x|</p>"));
        // Emptied after showPage has placed the caret, so the page has no caret when the button is
        // clicked.
        m_window->dEdit->selection().empty();
        m_window->tlbElements_ButtonClick(m_fixture.button(QStringLiteral("tlbElements"), key));
        QCOMPARE(m_fixture.script().shown().size(), 0);
        QCOMPARE(body(*m_window), Title + QStringLiteral("<p>x</p>"));
        // Afterwards the button must become disabled; the check waits up to TestSupport::WaitLimit
        // for that.
        WAIT_VERIFY(!m_fixture.button(QStringLiteral("tlbElements"), key)->isEnabled(), TestSupport::WaitLimit);
    }

private:
    // The texts of the page's text nodes, and the values of its links' and
    // images' addresses.
    static void collect(HtmlNode *node, QStringList &texts, QStringList &values)
    {
        // Recurses depth first, in document order, over the whole subtree.
        if (node->nodeType() == HtmlNode::Text)
            texts << node->nodeValue();
        for (const QString &name : {QStringLiteral("href"), QStringLiteral("src")}) {
            if (node->hasAttribute(name))
                values << node->getAttribute(name);
        }
        for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
            collect(child, texts, values);
    }

    // The element after "*" in the page selected as an object.
    void selectMarkedObject(const QString &page)
    {
        // Pages without "*" select nothing, and the caret markers alone decide the selection.
        const qsizetype mark = page.indexOf(QLatin1Char('*'));
        if (mark < 0)
            return;
        // Skips "*" and "<", then reads the tag name up to the first blank or ">" and upper-cases
        // it, so "*<img src=…" gives "IMG" and "*<table>" gives "TABLE".
        const QString tag = page.mid(mark + 2).section(QLatin1Char(' '), 0, 0).section(QLatin1Char('>'), 0, 0).toUpper();
        // A breadth-first search from the body selects the first element with that tag, level by
        // level.
        QList<HtmlNode *> pending{m_window->dEdit->document().body()};
        while (!pending.isEmpty()) {
            HtmlNode *node = pending.takeFirst();
            if (node->tagName() == tag) {
                selectObject(*m_window, node);
                return;
            }
            for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
                pending << child;
        }
        // Reached only when the page shown holds no element with the marked tag.
        QFAIL("no element to select");
    }

    MainWindowFixture m_fixture;
    // Set in initTestCase and used by every test.
    author::frmMain *m_window = nullptr;
};

// Creates the application object the window needs and runs every private slot. The moc include is
// needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_elementtoolbar)
#include "tst_elementtoolbar.moc"
