#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"
#include "platform/ui/ToolbarButtons.h"
#include "platform/xml/XmlDocument.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

namespace {

const QString Title = QStringLiteral("<h1>Creating an Account</h1>");
const QString Picture = QStringLiteral(
    "<p title=\"image\"><img src=\"img/en/account_dialog.png\" alt=\"PNG\" scale=\"100\"><br><em title=\"image\">The dialog</em></p>");
const QString Note = QStringLiteral("<dl><dd><strong>Important</strong></dd><dd>Note text</dd></dl>");
const QString Undone = QStringLiteral("The change was undone: the topic could not have been saved after it.");
const QStringList Keys{QStringLiteral("Return"), QStringLiteral("Shift+Return"), QStringLiteral("Backspace"),
                       QStringLiteral("Delete")};

void show(MainWindowFixture &fixture, const QString &key)
{
    fixture.press(fixture.node(key));
    QCOMPARE(fixture.window().CurrentTopic.ID(), key);
}

QAction *elementButton(MainWindowFixture &fixture, const QString &key)
{
    return fixture.button(QStringLiteral("tlbElements"), key);
}

// One step as the user takes it: "drag <selector> <offset>" (a copy with
// "copy"), "button <key>", "image" or "table" through its dialog, Edit >
// Copy ("menu copy"), the caret put before the character at offset in the
// element and Edit > Paste ("paste <selector> <offset>").
void step(MainWindowFixture &fixture, const QString &line)
{
    author::frmMain &window = fixture.window();
    const QStringList words = line.split(QLatin1Char(' '));
    const QString kind = words.first();
    if (kind == QLatin1String("drag") || kind == QLatin1String("copy")) {
        QSignalSpy dropped(window.dEdit, &HtmlEditControl::dropRequested);
        EditorPage::drag(window, words.at(1), words.at(2).toInt(), kind == QLatin1String("copy"));
        WAIT_COMPARE(dropped.size(), 1, TestSupport::WaitLimit);
        return;
    }
    if (kind == QLatin1String("menu")) {
        window.mnuCopy_Click();
        return;
    }
    if (kind == QLatin1String("paste")) {
        EditorPage::evaluate(window, QStringLiteral("getSelection().collapse(document.querySelector('%1').firstChild, %2)")
                                         .arg(words.at(1), words.at(2)));
        window.dEdit->document().markStale();
        window.mnuPaste_Click();
        return;
    }
    QString shown;
    if (kind == QLatin1String("image"))
        fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("image account_dialog.png|PNG|100|Cap|optBoth")));
    else if (kind == QLatin1String("table"))
        fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("table 2|2|1|1|Cap")));
    const QString key = kind == QLatin1String("button") ? words.mid(1).join(QLatin1Char(' '))
                                                        : kind.left(1).toUpper() + kind.mid(1);
    window.tlbElements_ButtonClick(elementButton(fixture, key));
}

// The text of the topic as the page shows it.
QString shownText(author::frmMain &window)
{
    return window.dEdit->document().body()->innerText().simplified();
}

// Every text node of the page, in page order.
QList<HtmlNode *> textNodes(HtmlNode *node)
{
    QList<HtmlNode *> nodes;
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == HtmlNode::Text && !child->nodeValue().isEmpty())
            nodes.append(child);
        else
            nodes.append(textNodes(child));
    }
    return nodes;
}

QList<HtmlNode *> cells(HtmlNode *node)
{
    QList<HtmlNode *> found;
    for (HtmlNode *child = node ? node->firstChild() : nullptr; child; child = child->nextSibling()) {
        if (child->tagName() == QLatin1String("TD"))
            found.append(child);
        else
            found.append(cells(child));
    }
    return found;
}

QString identifier(const HtmlNode *element)
{
    const QString id = element ? element->getAttribute(QStringLiteral("transid")) : QString();
    return id.isEmpty() ? QString() : QLatin1Char('#') + id;
}

QString textOf(const HtmlNode *node)
{
    return node ? node->innerText().simplified() : QString();
}

// The page's blocks as a writer reads them, with their translation ids:
// "title:...", "p#3trans:...", "ul#4trans(one/two)", "note#7trans(title/text)",
// "picture#5trans:caption", "table#6trans(cell/cell):caption".
QString outline(author::frmMain &window)
{
    QStringList blocks;
    for (HtmlNode *block = window.dEdit->document().body()->firstChild(); block; block = block->nextSibling()) {
        const QString tag = block->tagName();
        const QString title = block->getAttribute(QStringLiteral("title"));
        QStringList parts;
        HtmlNode *caption = nullptr;
        for (HtmlNode *child = block->firstChild(); child; child = child->nextSibling()) {
            if (child->tagName() == QLatin1String("EM"))
                caption = child;
        }
        if (tag == QLatin1String("H1")) {
            blocks << QStringLiteral("title:") + textOf(block);
        } else if (tag == QLatin1String("P") && title == QLatin1String("image")) {
            blocks << QStringLiteral("picture") + identifier(block->firstChild()) + QLatin1Char(':') + textOf(caption);
        } else if (tag == QLatin1String("P") && title == QLatin1String("table")) {
            HtmlNode *table = block->firstChild();
            for (const HtmlNode *cell : cells(table))
                parts << textOf(cell);
            blocks << QStringLiteral("table%1(%2):%3").arg(identifier(table), parts.join(QLatin1Char('/')), textOf(caption));
        } else if (tag == QLatin1String("UL") || tag == QLatin1String("OL") || tag == QLatin1String("DL")) {
            for (HtmlNode *item = block->firstChild(); item; item = item->nextSibling())
                parts << textOf(item);
            blocks << QStringLiteral("%1%2(%3)").arg(tag == QLatin1String("DL") ? QStringLiteral("note") : tag.toLower(),
                                                     identifier(block), parts.join(QLatin1Char('/')));
        } else {
            blocks << tag.toLower() + identifier(block) + QLatin1Char(':') + textOf(block);
        }
    }
    return blocks.join(QStringLiteral(" | "));
}

int edgeOrAnywhere(QRandomGenerator &random, const HtmlNode *text)
{
    const int length = int(text->nodeValue().size());
    switch (random.bounded(4)) {
    case 0: return 0;
    case 1: return length;
    default: return int(random.bounded(length + 1));
    }
}

void carriers(HtmlNode *node, QList<HtmlNode *> &found)
{
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (!child->getAttribute(QStringLiteral("transid")).isEmpty())
            found.append(child);
        carriers(child, found);
    }
}

QStringList identifiers(author::frmMain &window)
{
    QList<HtmlNode *> found;
    carriers(window.dEdit->document().body(), found);
    QStringList ids;
    for (const HtmlNode *carrier : found)
        ids << carrier->getAttribute(QStringLiteral("transid"));
    return ids;
}

// The translation ids that a step on the selection from text first, offset
// start to text last, offset end must leave on the page: those of blocks with
// text outside the selection (a picture's or a table's is in its paragraph).
QStringList keptIdentifiers(author::frmMain &window, qsizetype first, int start, qsizetype last, int end)
{
    const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
    QList<HtmlNode *> found;
    carriers(window.dEdit->document().body(), found);
    QStringList kept;
    for (HtmlNode *carrier : found) {
        const QString tag = carrier->tagName();
        const QList<HtmlNode *> own = textNodes(tag == QLatin1String("IMG") || tag == QLatin1String("TABLE")
                                                    ? carrier->parentNode() : carrier);
        if (own.isEmpty())
            continue;
        const qsizetype from = texts.indexOf(own.first());
        const qsizetype to = texts.indexOf(own.last());
        const bool selected = (from > first || (from == first && start == 0))
                              && (to < last || (to == last && end == int(own.last()->nodeValue().size())))
                              && (first != last || start != end);
        if (!selected)
            kept << carrier->getAttribute(QStringLiteral("transid"));
    }
    return kept;
}

// The steps of a random session (see take and takeFromOutside).
const QStringList SessionSteps{
    QStringLiteral("Sign"),        QStringLiteral("Bulleted List"), QStringLiteral("Ordered List"), QStringLiteral("Note"),
    QStringLiteral("Paragraph"),   QStringLiteral("ParaHeader"),    QStringLiteral("Anchor"),       QStringLiteral("Topic Title"),
    QStringLiteral("undo"),        QStringLiteral("cut"),           QStringLiteral("copy"),         QStringLiteral("paste"),
    QStringLiteral("Return"),      QStringLiteral("Shift+Return"),  QStringLiteral("Backspace"),    QStringLiteral("Delete"),
    QStringLiteral("'k'"),         QStringLiteral("paste text"),    QStringLiteral("paste lines"),  QStringLiteral("paste html"),
    QStringLiteral("drag"),        QStringLiteral("drag copy")};

// A selection at random among the texts, as a click or a drag makes it, and
// the display-changed pass after it: half of them a caret, many at a
// block's edge.
std::pair<HtmlTextRange::Point, HtmlTextRange::Point> selectAtRandom(author::frmMain &window, const QList<HtmlNode *> &texts,
                                                                     QRandomGenerator &random)
{
    const qsizetype first = random.bounded(texts.size());
    const qsizetype last = random.bounded(2) ? first : qMin(texts.size() - 1, first + random.bounded(3));
    HtmlTextRange::Point start{texts.at(first), edgeOrAnywhere(random, texts.at(first))};
    HtmlTextRange::Point end{texts.at(last), first == last ? start.offset : edgeOrAnywhere(random, texts.at(last))};
    if (first == last && random.bounded(2))
        end.offset = int(start.offset + random.bounded(end.node->nodeValue().size() - start.offset + 1));
    HtmlTextRange(window.dEdit, start, end).select();
    window.dEdit_DisplayChanged();
    return {start, end};
}

// A step of a random session: a button of the element toolbar (when it is
// on), an Edit command, or keys.
void take(MainWindowFixture &fixture, const QString &step)
{
    author::frmMain &window = fixture.window();
    if (step == QLatin1String("undo"))
        window.mnuUndo_Click();
    else if (step == QLatin1String("cut"))
        window.mnuCut_Click();
    else if (step == QLatin1String("copy"))
        window.mnuCopy_Click();
    else if (step == QLatin1String("paste"))
        window.mnuPaste_Click();
    else if (step.startsWith(QLatin1Char('\'')) || Keys.contains(step))
        EditorPage::press(window, step);
    else if (QAction *button = elementButton(fixture, step); button->isEnabled())
        window.tlbElements_ButtonClick(button);
}

// The column widths of the shown topic's tables, by translation id, as the
// file holds them: those of a table the session did not touch stay as
// they were after every save. The first table's widths are made ones its
// text would not give.
class TableWidths
{
public:
    explicit TableWidths(MainWindowFixture &fixture)
        : m_fixture(fixture)
    {
        fixture.replaceInProjectText(QStringLiteral("chapter2.xml"), QStringLiteral(R"(<col width="2*"></col><col width="10*"></col>)"),
                                     QStringLiteral(R"(<col width="5*"></col><col width="1*"></col>)"));
        fixture.window().ShowTopic(fixture.window().CurrentTopic.TreeNode());
        m_read = stored();
        if (m_read.isEmpty())
            qFatal("The shown topic has no table.");
    }

    // A step on the selection from start to end touches the tables it reaches into.
    void touch(author::frmMain &window, HtmlNode *start, HtmlNode *end)
    {
        const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
        const qsizetype first = texts.indexOf(start), last = texts.indexOf(end);
        for (const HtmlNode *cell : cells(window.dEdit->document().body())) {
            const HtmlNode *table = cell;
            while (table->tagName() != QLatin1String("TABLE"))
                table = table->parentNode();
            const QList<HtmlNode *> own = textNodes(table->parentNode());
            if (!own.isEmpty() && first <= texts.indexOf(own.last()) && last >= texts.indexOf(own.first()))
                m_touched.insert(table->getAttribute(QStringLiteral("transid")));
        }
    }

    // After a save: the tables not touched have the widths they were read with.
    void check(const QString &where)
    {
        const QMap<QString, QString> now = stored();
        for (auto table = m_read.cbegin(); table != m_read.cend(); ++table) {
            if (!m_touched.contains(table.key()) && now.contains(table.key()))
                QVERIFY2(now.value(table.key()) == table.value(), qPrintable(table.key() + QStringLiteral(" widths ")
                                                                             + now.value(table.key()) + QStringLiteral(" ") + where));
        }
    }

private:
    QMap<QString, QString> stored() const
    {
        const author::frmMain &window = m_fixture.window();
        XmlDocument topic;
        topic.setValidateOnParse(false);
        topic.loadXML(m_fixture.storedTopic(QStringLiteral("chapter2.xml"), window.CurrentTopic.ID()));
        QMap<QString, QString> widths;
        for (const XmlNode &block : topic.documentElement().childNodes()) {
            if (block.localName() != QLatin1String("onelang") || block.getAttribute(QStringLiteral("lang")) != QLatin1String("en"))
                continue;
            for (const XmlNode &table : block.childNodes()) {
                if (table.localName() != QLatin1String("table"))
                    continue;
                QStringList columns;
                for (const XmlNode &column : table.childNodes())
                    if (column.localName() == QLatin1String("col"))
                        columns << column.getAttribute(QStringLiteral("width"));
                widths.insert(table.getAttribute(QStringLiteral("transid")), columns.join(QLatin1Char(',')));
            }
        }
        return widths;
    }

    MainWindowFixture &m_fixture;
    QMap<QString, QString> m_read;
    QSet<QString> m_touched;
};

// Another program puts the text, or HTML alone, on the clipboard.
void copiedElsewhere(bool html, const QString &content)
{
    auto *data = new QMimeData;
    if (html)
        data->setHtml(content);
    else
        data->setText(content);
    QApplication::clipboard()->setMimeData(data);
}

// A step of a random session with another program's clipboard ("paste
// text", "paste lines", "paste html") or the mouse: the selection dragged
// to a random place ("drag", copied with Ctrl held: "drag copy"). False for
// any other step.
bool takeFromOutside(MainWindowFixture &fixture, const QString &step, QRandomGenerator &random)
{
    author::frmMain &window = fixture.window();
    if (step.startsWith(QLatin1String("paste "))) {
        if (step == QLatin1String("paste html"))
            copiedElsewhere(true, QStringLiteral("<p><b>bold</b> text</p>"));
        else
            copiedElsewhere(false, step == QLatin1String("paste text") ? QStringLiteral("pasted words")
                                                                       : QStringLiteral("first line\nsecond line"));
        window.mnuPaste_Click();
        return true;
    }
    if (!step.startsWith(QLatin1String("drag")))
        return false;
    const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
    const int index = int(random.bounded(texts.size()));
    QSignalSpy dropped(window.dEdit, &HtmlEditControl::dropRequested);
    if (EditorPage::dragToText(window, index, edgeOrAnywhere(random, texts.at(index)), step.endsWith(QLatin1String("copy"))))
        [&] { WAIT_COMPARE(dropped.size(), 1, TestSupport::WaitLimit); }();
    return true;
}

// A step refused for the part (or, given as a sentence, for what cannot go
// where): one message says why, and the page is as it was before the step.
void checkRefused(author::frmMain &window, const QStringList &messages, const QString &refusedFor, const QString &before)
{
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith(Undone), qPrintable(messages.first()));
    const QString why = refusedFor.endsWith(QLatin1Char('.')) ? refusedFor : QStringLiteral("Problem part: ") + refusedFor;
    QVERIFY2(messages.first().contains(QStringLiteral("\r\n\r\n") + why), qPrintable(messages.first()));
    QCOMPARE(EditorPage::body(window), before);
}

// What the page shows is what the topic holds once saved and shown again;
// the save adds no message to those given.
void checkSavedAsShown(MainWindowFixture &fixture, const QStringList &messages, QString (*shown)(author::frmMain &))
{
    author::frmMain &window = fixture.window();
    const QString text = shown(window);
    QVERIFY(window.mnuSave_Click());
    QCOMPARE(fixture.script().messages(), messages);
    window.ShowTopic(window.CurrentTopic.TreeNode());
    QCOMPARE(shown(window), text);
}

// No message: between the title and the paragraph "After" the page holds
// the blocks expected, and the topic is saved so.
void endsInList(MainWindowFixture &fixture, const QString &expected)
{
    QCOMPARE(fixture.script().messages(), QStringList());
    QCOMPARE(outline(fixture.window()), QStringLiteral("title:Creating an Account | ") + expected + QStringLiteral(" | p#8trans:After"));
    checkSavedAsShown(fixture, {}, outline);
}

// Quirks of the browser's next Return, the key's prefix in a row: "odd"
// also puts a table with a cell "cell" after the paragraph "8trans",
// outside any table paragraph; "refusing" puts a paragraph there that Save
// refuses. Made, as the browser's own changes are, before the page's own
// listeners hear of the key: the page tells the program of its state after
// each listener, and the check takes the first state after the key.
void quirkyReturn(author::frmMain &window, const QString &quirk)
{
    const QString made = quirk == QLatin1String("odd")
                             ? QStringLiteral("const made = document.createElement('table');"
                                              " made.innerHTML = '<tbody><tr><td>cell</td></tr></tbody>';")
                             : QStringLiteral("const made = document.createElement('p'); made.title = 'other'; made.textContent = 'Odd';");
    EditorPage::evaluate(window, QStringLiteral(
        "(function () { window.addEventListener('input', function odd(event) {"
        " if (event.inputType !== 'insertParagraph') return; window.removeEventListener('input', odd, true); %1"
        " document.querySelector('p[transid=\"8trans\"]').after(made); }, true); return 1; })()").arg(made));
}

// Types text at the end of the page's first paragraph as the page next runs
// the page function: before it, or once it has run, past its answer.
void typeAt(author::frmMain &window, const QString &function, bool before)
{
    EditorPage::evaluate(window, QStringLiteral(
        "(function () { const original = vellumorEdit.%1;"
        " vellumorEdit.%1 = function (...values) { vellumorEdit.%1 = original; const type = () => document.querySelector('p').append(' typed');"
        " if (%2) type(); const answer = original.apply(this, values); if (!%2) type(); return answer; }; })()")
        .arg(function, before ? QStringLiteral("true") : QStringLiteral("false")));
}

// What the user does, as given in a row: "select <selector> <offset>
// <selector> <offset>" from the point before that character of the first
// element's text to the one in the last; "caret <selector> <offset>"; "keys
// <keys>" pressed; "button Cut" of the common toolbar; "text <text>" or
// "html <html>" that another program put on the clipboard ("\n" a line
// end), then pasted with Ctrl+V; "drag <selector> <offset>" (moved) or
// "drop <selector> <offset> <text>" from another program, at such a point;
// "show <topic>" clicked in the book tree.
void gesture(MainWindowFixture &fixture, const QString &line)
{
    author::frmMain &window = fixture.window();
    const QString kind = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    const QStringList words = rest.split(QLatin1Char(' '));
    if (kind == QLatin1String("show")) {
        show(fixture, rest);
    } else if (kind == QLatin1String("select")) {
        EditorPage::select(window, words.at(0), words.at(1).toInt(), words.at(2), words.at(3).toInt());
    } else if (kind == QLatin1String("caret")) {
        EditorPage::caretAt(window, words.at(0), words.at(1).toInt());
    } else if (kind == QLatin1String("keys")) {
        // The page hands the browser's own cut key over its channel.
        QSignalSpy cut(window.dEdit, &HtmlEditControl::cutRequested);
        EditorPage::press(window, rest);
        if (rest.contains(QLatin1String("Shift+Delete")))
            WAIT_COMPARE(cut.size(), 1, TestSupport::WaitLimit);
    } else if (kind == QLatin1String("button")) {
        window.tlbCommon_ButtonClick(fixture.button(QStringLiteral("tlbCommon"), rest));
    } else if (kind == QLatin1String("text") || kind == QLatin1String("html")) {
        copiedElsewhere(kind == QLatin1String("html"), rest);
        WAIT_VERIFY(fixture.available(QStringLiteral("mnuPaste")), TestSupport::WaitLimit);
        EditorPage::press(window, QStringLiteral("Ctrl+V"));
    } else {
        QSignalSpy dropped(window.dEdit, &HtmlEditControl::dropRequested);
        if (kind == QLatin1String("drag"))
            EditorPage::drag(window, words.at(0), words.at(1).toInt(), false);
        else
            EditorPage::dropFromOutside(window, words.at(0), words.at(1).toInt(), rest.section(QLatin1Char(' '), 2));
        WAIT_COMPARE(dropped.size(), 1, TestSupport::WaitLimit);
    }
}

// The page's outline as the page has it now.
QString outlineNow(author::frmMain &window)
{
    window.dEdit->document().markStale();
    return outline(window);
}

// The outline with each change "before => after" made; a change whose
// before is not there fails the test.
QString changed(QString blocks, const QStringList &changes)
{
    for (const QString &change : changes) {
        const QStringList parts = change.split(QStringLiteral(" => "));
        [&] { QVERIFY2(blocks.contains(parts.first()), qPrintable(parts.first() + QStringLiteral(" not in ") + blocks)); }();
        blocks.replace(parts.first(), parts.last());
    }
    return blocks;
}

// The main language of a topic as its chapter file stores it.
QString storedEnglish(MainWindowFixture &fixture, const QString &file, const QString &id)
{
    const QString topic = fixture.storedTopic(file, id);
    return topic.left(topic.indexOf(QStringLiteral("<onelang lang=\"de\"")));
}

// The translation ids of stored topic XML, in order.
QStringList identifiersIn(const QString &xml)
{
    static const QRegularExpression transid(QStringLiteral("transid=\"([^\"]+)\""));
    QStringList ids;
    for (const QRegularExpressionMatch &match : transid.globalMatch(xml))
        ids << match.captured(1);
    return ids;
}

} // namespace

// The editor's command boundary: no command, drop or paste makes a topic
// that cannot be saved, and nothing the page shows is dropped by a save.
class tst_editorboundary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Dialogs::setProgramTitle(QStringLiteral("Author"));
        m_fixture.open();
    }

    void init()
    {
        m_fixture.renew();
        m_fixture.open();
        show(m_fixture, QStringLiteral("topic4"));
    }

    // Each row ends in a topic saved as the page shows it, or in a refusal
    // that left the page as it was before the last step and names the part.
    void everyStepLeavesASaveableTopic_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("refusedFor");
        const QString wordBeforePicture = Title + QStringLiteral("<p>One [word] here</p>") + Picture;
        QTest::newRow("word dragged onto the picture")
            << wordBeforePicture << QStringList{QStringLiteral("drag img -1")} << QStringLiteral("text beside the image \"word\"");
        QTest::newRow("word copied onto the picture")
            << wordBeforePicture << QStringList{QStringLiteral("copy img -1")} << QStringLiteral("text beside the image \"word\"");
        QTest::newRow("word dragged into the caption")
            << wordBeforePicture << QStringList{QStringLiteral("drag em 4")} << QString();
        const QString paragraphIntoItem = Title + QStringLiteral("<p>Se[lect</p><ol><li>it]em</li></ol>");
        QTest::newRow("paragraph and list item dragged into the note")
            << paragraphIntoItem + Note << QStringList{QStringLiteral("drag dd+dd 4")} << QStringLiteral("note");
        QTest::newRow("whole paragraph dragged into the note")
            << Title + QStringLiteral("<p>[Whole paragraph</p><p>]Next</p>") + Note << QStringList{QStringLiteral("drag dd+dd 4")}
            << QString();
        QTest::newRow("paragraph and list item pasted into the note")
            << paragraphIntoItem + Note << QStringList{QStringLiteral("menu copy"), QStringLiteral("paste dd+dd 4")}
            << QStringLiteral("note");
        QTest::newRow("word pasted into the note")
            << Title + QStringLiteral("<p>One [word] here</p>") + Note
            << QStringList{QStringLiteral("menu copy"), QStringLiteral("paste dd+dd 4")} << QString();
        QTest::newRow("word dragged into the note")
            << Title + QStringLiteral("<p>One [word] here</p>") + Note << QStringList{QStringLiteral("drag dd+dd 4")} << QString();
        // Only a copy of items alone becomes items: a paragraph never goes into the list.
        QTest::newRow("end of a list and the paragraph after it pasted into an item")
            << Title + QStringLiteral("<ol><li>One</li><li>Tw[o</li></ol><p>Aft]er</p>")
            << QStringList{QStringLiteral("menu copy"), QStringLiteral("paste li 1")} << QStringLiteral("list");
        // Into an item's bold word such a copy goes as its text, as into any bold word.
        QTest::newRow("end of a list and the paragraph after it pasted into an item's bold word")
            << Title + QStringLiteral("<ol><li>One <strong>word</strong></li><li>Tw[o</li></ol><p>Aft]er</p>")
            << QStringList{QStringLiteral("menu copy"), QStringLiteral("paste strong 2")} << QString();
        QTest::newRow("list items pasted into a paragraph")
            << Title + QStringLiteral("<p>Select</p><ul><li>[item</li><li>two]</li></ul><p>After</p>")
            << QStringList{QStringLiteral("menu copy"), QStringLiteral("paste p 0")} << QString();
        const QString caret = Title + QStringLiteral("<p>One acc|ount</p>");
        QTest::newRow("image inside a paragraph, then anchor")
            << caret << QStringList{QStringLiteral("image"), QStringLiteral("button Anchor")} << QStringLiteral("anchor");
        // The caret goes into the new table's first cell, where an anchor may stand.
        QTest::newRow("table inside a paragraph, then anchor")
            << caret << QStringList{QStringLiteral("table"), QStringLiteral("button Anchor")} << QString();
        QTest::newRow("header from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button ParaHeader")} << QStringLiteral("list");
        QTest::newRow("bold from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button Sign")} << QString();
        QTest::newRow("bullets from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button Bulleted List")} << QString();
        QTest::newRow("anchor in a paragraph") << caret << QStringList{QStringLiteral("button Anchor")} << QString();
        // Where no one part is to blame, the refusal says in the program's
        // words what cannot go where.
        const QString noTitle = QStringLiteral("A topic always begins with its title: the title cannot become another kind of block."
                                               " Change its words instead.");
        QTest::newRow("title and the paragraph after it made a paragraph")
            << QStringLiteral("<h1>Creating [an Account</h1><p>One ]word</p>") << QStringList{QStringLiteral("button Paragraph")}
            << noTitle;
        QTest::newRow("title button on the title")
            << QStringLiteral("<h1>Creating| an Account</h1><p>One word</p>") << QStringList{QStringLiteral("button Topic Title")}
            << noTitle;
    }
    void everyStepLeavesASaveableTopic()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, steps);
        QFETCH(QString, refusedFor);
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, page);
        const QString last = steps.takeLast();
        for (const QString &line : steps)
            step(m_fixture, line);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        const QString before = EditorPage::body(window);

        step(m_fixture, last);
        const QStringList messages = m_fixture.script().messages();
        if (refusedFor.isEmpty())
            QCOMPARE(messages, QStringList());
        else
            checkRefused(window, messages, refusedFor, before);
        if (!QTest::currentTestFailed())
            checkSavedAsShown(m_fixture, messages, shownText);
    }

    // Keys as the user presses them. Each row ends in a topic saved as the
    // page shows it (its outline, with the blocks the keys changed given as
    // "before => after"; a text typed last shows where typing goes on), or in
    // a refusal that left the page as it was before the keys.
    void keysLeaveASaveableTopic_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("refusedFor");
        const QString first = QStringLiteral("<p transid=\"3trans\">An account.</p>");
        const QString list = QStringLiteral("<ul transid=\"4trans\"><li>One</li><li>Two</li></ul>");
        const QString picture = QStringLiteral(
            "<p title=\"image\"><img src=\"img/en/account_dialog.png\" alt=\"PNG\" scale=\"100\" transid=\"5trans\"><br>"
            "<em title=\"image\">The dialog</em></p>");
        const QString table = QStringLiteral(
            "<p title=\"table\"><table cellspacing=\"0\" cellpadding=\"5\" border=\"1\" transid=\"6trans\"><tbody>"
            "<tr class=\"header\"><td>Field</td><td>Meaning</td></tr><tr><td>Name</td><td>The name</td></tr></tbody></table>"
            "<em title=\"table\">Fields</em></p>");
        const QString note = QStringLiteral("<dl transid=\"7trans\"><dd><strong>Important</strong></dd><dd>Note text</dd></dl>");
        const QString last = QStringLiteral("<p transid=\"8trans\">The end.</p>");
        const QString topic = Title + first + list + picture + table + note + last;
        // The topic with the text marked ("|" caret, "[" "]" selection).
        const auto at = [&topic](std::initializer_list<std::pair<const char *, const char *>> marks) {
            QString page = topic;
            for (const auto &[text, marked] : marks)
                page.replace(QString::fromUtf8(text), QString::fromUtf8(marked));
            return page;
        };
        const auto row = [](const char *name, const QString &page, const char *keys, QStringList changes = {},
                            const char *refusedFor = "") {
            QTest::newRow(name) << page << QString::fromUtf8(keys) << changes << QString::fromUtf8(refusedFor);
        };
        const QString titleAndFirst = QStringLiteral("title:Creating an Account | p#3trans:An account.");

        row("title: Return inside splits off the first paragraph", at({{"Creating an", "Creating| an"}}), "Return 'x'",
            {titleAndFirst + QStringLiteral(" => title:Creating | p:xan Account | p#3trans:An account.")});
        row("title: Shift+Return inside splits off the first paragraph", at({{"Creating an", "Creating| an"}}),
            "Shift+Return 'x'", {titleAndFirst + QStringLiteral(" => title:Creating | p:xan Account | p#3trans:An account.")});
        row("title: Return at its start leaves it whole", at({{"Creating", "|Creating"}}), "Return 'x'",
            {titleAndFirst + QStringLiteral(" => title:Creating an Account | p:x | p#3trans:An account.")});
        row("title: Return at its end", at({{"Account<", "Account|<"}}), "Return 'x'",
            {titleAndFirst + QStringLiteral(" => title:Creating an Account | p:x | p#3trans:An account.")});
        row("title: its text selected by a triple click, Delete", at({{"Creating", "[Creating"}, {">An account", ">]An account"}}),
            "Delete 'x'", {QStringLiteral("title:Creating an Account => title:x")});
        row("title: its text selected by a triple click, Backspace",
            at({{"Creating", "[Creating"}, {">An account", ">]An account"}}), "Backspace 'x'",
            {QStringLiteral("title:Creating an Account => title:x")});
        row("title: typing over a selection into the first paragraph",
            at({{"an Account", "[an Account"}, {"An account", "An ac]count"}}), "'x'",
            {titleAndFirst + QStringLiteral(" => title:Creating x | p#3trans:count.")});
        row("title: Delete at its end", at({{"Account<", "Account|<"}}), "Delete 'x'",
            {QStringLiteral("title:Creating an Account => title:Creating an Accountx")});
        row("title: Backspace at the first paragraph's start", at({{">An account", ">|An account"}}), "Backspace 'x'",
            {QStringLiteral("p#3trans:An account. => p#3trans:xAn account.")});

        const QString link = QStringLiteral("<p transid=\"3trans\">See <a href=\"topic6\" target=\"local\">link to topic6</a> now.</p>");
        row("link: the caret passes over it", Title + QString(link).replace(QStringLiteral("See "), QStringLiteral("See |")),
            "'x' Right 'y'", {QStringLiteral("See link to topic6 now. => See xlink to topic6y now.")});
        row("link: its text selected, typing",
            Title + QString(link).replace(QStringLiteral("link to topic6"), QStringLiteral("link [to top]ic6")), "'x'");

        row("list: Backspace at its first item", at({{"One", "|One"}}), "Backspace");
        row("list: Backspace at its second item", at({{"Two", "|Two"}}), "Backspace 'x'",
            {QStringLiteral("ul#4trans(One/Two) => ul#4trans(OnexTwo)")});
        row("list: Delete at the end of the paragraph before it", at({{"account.", "account.|"}}), "Delete");
        row("list: Delete at its end before the picture", at({{"Two", "Two|"}}), "Delete");
        row("list: Return twice at its end", at({{"Two", "Two|"}}), "Return Return 'x'",
            {QStringLiteral("ul#4trans(One/Two) => ul#4trans(One/Two) | p:x")});

        row("picture: Backspace at its caption's start", at({{"The dialog", "|The dialog"}}), "Backspace");
        row("picture: Delete at its caption's end", at({{"The dialog", "The dialog|"}}), "Delete");
        row("picture: Return in its caption", at({{"The dialog", "The| dialog"}}), "Return 'x'",
            {QStringLiteral("picture#5trans:The dialog => picture#5trans:The | p:xdialog")});

        row("table: Backspace at the first cell's start", at({{"Field<", "|Field<"}}), "Backspace");
        row("table: Backspace at a cell's start", at({{"The name", "|The name"}}), "Backspace");
        row("table: Delete at a cell's end", at({{"Name<", "Name|<"}}), "Delete");
        row("table: Delete at its caption's end", at({{"Fields", "Fields|"}}), "Delete");
        row("table: held whole by a selection from the picture's caption to the note, Ctrl+X",
            at({{"The dialog", "The dialog["}, {"Important", "]Important"}}), "Ctrl+X",
            {QStringLiteral(" | table#6trans(Field/Meaning/Name/The name):Fields => ")});
        row("table: typing over a selection from the list into a cell", at({{"Two", "T[wo"}, {"Name<", "Na]me<"}}), "'x'",
            {QStringLiteral("ul#4trans(One/Two) | picture#5trans:The dialog | table#6trans(Field/Meaning/Name/The name)"
                            " => ul#4trans(One/Tx) | table#6trans(//me/The name)")});

        row("note: Return in its title", at({{"Important", "Impor|tant"}}), "Return 'x'",
            {QStringLiteral("note#7trans(Important/Note text) => note#7trans(Impor/xtant/Note text)")});
        row("note: Backspace at its paragraph's start", at({{"Note text", "|Note text"}}), "Backspace");
        row("note: Delete at its title's end", at({{"Important", "Important|"}}), "Delete");
        row("note: Delete at its end", at({{"Note text", "Note text|"}}), "Delete");
        row("note: Backspace at the paragraph after it", at({{"The end", "|The end"}}), "Backspace");

        const QString paragraphs = QStringLiteral("<p transid=\"3trans\">One</p><p>Two</p><p transid=\"4trans\">Three</p>");
        row("paragraphs: Backspace joins a new one to a paired one",
            Title + QString(paragraphs).replace(QStringLiteral("Two"), QStringLiteral("|Two")), "Backspace 'x'",
            {QStringLiteral("p#3trans:One | p:Two => p#3trans:OnexTwo")});
        row("paragraphs: Delete joins a paired one to a new one",
            Title + QString(paragraphs).replace(QStringLiteral("Two"), QStringLiteral("Two|")), "Delete 'x'",
            {QStringLiteral("p:Two | p#4trans:Three => p#4trans:TwoxThree")});
        row("paragraphs: two paired ones stay two",
            Title + QStringLiteral("<p transid=\"3trans\">One|</p><p transid=\"4trans\">Two</p>"), "Delete Right Backspace");
        row("paragraphs: Backspace in an empty one after the title", Title + QStringLiteral("<p>a|</p>") + first,
            "Backspace Backspace 'x'", {QStringLiteral("title:Creating an Account | p:a => title:Creating an Accountx")});
        row("paragraphs: a triple-clicked one typed over keeps its id",
            Title + QStringLiteral("<p transid=\"3trans\">[An account.</p><p>]Next</p>") + last, "'x'",
            {QStringLiteral("p#3trans:An account. | p:Next => p#3trans:x | p:Next")});
        row("paragraph: Delete at its end before a picture", Title + QString(first).replace(QStringLiteral("account."), QStringLiteral("account.|")) + picture,
            "Delete 'x'", {QStringLiteral("p#3trans:An account. => p#3trans:An account.x")});
        row("paragraph: Delete at its end before a table", Title + QString(first).replace(QStringLiteral("account."), QStringLiteral("account.|")) + table,
            "Delete 'x'", {QStringLiteral("p#3trans:An account. => p#3trans:An account.x")});
        row("paragraph: Backspace at its start after a picture", Title + picture + QString(last).replace(QStringLiteral("The end"), QStringLiteral("|The end")),
            "Backspace 'x'", {QStringLiteral("p#8trans:The end. => p#8trans:xThe end.")});
        row("note: Backspace in its emptied only paragraph",
            Title + QString(note).replace(QStringLiteral("Note text"), QStringLiteral("[Note text]")), "Delete Backspace 'x'",
            {QStringLiteral("note#7trans(Important/Note text) => note#7trans(Important/x)")});
        row("note: Backspace in its only paragraph emptied by keys",
            Title + QString(note).replace(QStringLiteral("Note text"), QStringLiteral("No|")), "Backspace Backspace Backspace Backspace 'x'",
            {QStringLiteral("note#7trans(Important/No) => note#7trans(Important/x)")});

        // What the browser does with a key that changes blocks is checked as
        // a command is (see quirkyReturn): what Save would refuse goes back
        // to the page before the key, undo history and all. A page Save
        // refused before the keys is the writer's to repair: it stays as they
        // made it.
        const QString split = Title + QStringLiteral("<p transid=\"3trans\">One| two</p><p transid=\"8trans\">The end.</p>");
        const QString refused = QStringLiteral("<p title=\"other\">Odd</p>");
        row("check: the browser's Return leaving a paragraph Save refuses", split, "refusing Return", {}, "paragraph \"Odd\"");
        row("check: the browser's Return leaving a table outside its paragraph", split, "odd Return", {},
            "table outside its paragraph \"cell\"");
        row("check: Return in a page Save refused already", split + refused, "Return 'x'",
            {QStringLiteral("p#3trans:One two => p#3trans:One | p:x two")});
        row("check: the browser's odd Return in a page Save refused already", split + refused, "odd Return",
            {QStringLiteral("p#3trans:One two | p#8trans:The end. => p#3trans:One | p:two | p#8trans:The end. | table:cell")});
        row("check: Backspace in a page Save refused already",
            Title + QStringLiteral("<p transid=\"3trans\">One</p><p>|Two</p>") + refused, "Backspace",
            {QStringLiteral("p#3trans:One | p:Two => p#3trans:OneTwo")});
    }
    void keysLeaveASaveableTopic()
    {
        QFETCH(QString, page);
        QFETCH(QString, keys);
        QFETCH(QStringList, changes);
        QFETCH(QString, refusedFor);
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, page);
        const QString before = EditorPage::body(window);
        const bool refusedBefore = !window.SaveRefusal().isEmpty();
        QString blocks = outline(window);
        for (const QString &change : changes) {
            const QStringList parts = change.split(QStringLiteral(" => "));
            QVERIFY2(blocks.contains(parts.first()), qPrintable(blocks));
            blocks.replace(parts.first(), parts.last());
        }
        const QString quirk = keys.section(QLatin1Char(' '), 0, 0);
        const bool quirky = quirk == QLatin1String("odd") || quirk == QLatin1String("refusing");
        if (quirky)
            quirkyReturn(window, quirk);

        EditorPage::press(window, quirky ? keys.section(QLatin1Char(' '), 1) : keys);
        const QStringList messages = m_fixture.script().messages();
        if (refusedFor.isEmpty()) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(outline(window), blocks);
        } else {
            checkRefused(window, messages, refusedFor, before);
        }
        if (!QTest::currentTestFailed() && !refusedBefore)
            checkSavedAsShown(m_fixture, messages, outline);
    }

    // Items of a list copied and pasted into an item of a list go in as
    // items of that list, of its kind, the item split at the caret; typing
    // goes on at the end of the last one pasted.
    void itemsPastedIntoAListJoinIt_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caret");
        QTest::addColumn<QString>("expected");
        const QString items = Title + QStringLiteral("<ol transid=\"4trans\"><li>[One</li><li>Two]</li><li>Three</li></ol>");
        const QString after = QStringLiteral("<p transid=\"8trans\">After</p>");
        QTest::newRow("at an item's end") << items + after << "li:nth-child(3) 5" << "ol#4trans(One/Two/Three/One/Twox)";
        QTest::newRow("at an item's start") << items + after << "li:nth-child(3) 0" << "ol#4trans(One/Two/One/Twox/Three)";
        QTest::newRow("inside an item's text") << items + after << "li:nth-child(3) 2" << "ol#4trans(One/Two/Th/One/Twox/ree)";
        QTest::newRow("parts of items") << QString(items).replace(QStringLiteral("[One"), QStringLiteral("O[ne")).replace(
            QStringLiteral("Two]"), QStringLiteral("Tw]o"))
                                        + after << "li:nth-child(1) 3" << "ol#4trans(One/ne/Twx/Two/Three)";
        QTest::newRow("into a list of another kind")
            << items + QStringLiteral("<ul transid=\"9trans\"><li>Other</li></ul>") + after << "ul>li 5"
            << "ol#4trans(One/Two/Three) | ul#9trans(Other/One/Twox)";
    }
    void itemsPastedIntoAListJoinIt()
    {
        QFETCH(QString, page);
        QFETCH(QString, caret);
        QFETCH(QString, expected);
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, page);
        step(m_fixture, QStringLiteral("menu copy"));
        step(m_fixture, QStringLiteral("paste ") + caret);
        EditorPage::press(window, QStringLiteral("'x'"));
        endsInList(m_fixture, expected);
    }

    // Pasted text never goes into the text of a link within the book, which
    // a save makes from the link's target: it goes beside the link, and the
    // save keeps it.
    void pasteKeepsShapes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("caret");
        QTest::addColumn<QString>("expected");
        const QString link = Title + QStringLiteral("<p transid=\"3trans\">See <a href=\"topic6\" target=\"local\">link to topic6</a> now.</p>");
        QTest::newRow("words from another program into a link's text")
            << link << "pasted words" << "a 5" << "title:Creating an Account | p#3trans:See link to topic6pasted words now.";
        QTest::newRow("lines from another program into a link's text")
            << link << "one\ntwo" << "a 5" << "title:Creating an Account | p#3trans:See link to topic6one two now.";
    }
    void pasteKeepsShapes()
    {
        QFETCH(QString, page);
        QFETCH(QString, clipboard);
        QFETCH(QString, caret);
        QFETCH(QString, expected);
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, page);
        if (clipboard.isEmpty())
            window.mnuCopy_Click();
        else
            QApplication::clipboard()->setText(clipboard);
        EditorPage::evaluate(window, QStringLiteral("getSelection().collapse(document.querySelector('%1').firstChild, %2)")
                                         .arg(caret.section(QLatin1Char(' '), 0, 0), caret.section(QLatin1Char(' '), 1)));
        window.dEdit->document().markStale();
        window.mnuPaste_Click();
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(outline(window), expected);
        checkSavedAsShown(m_fixture, {}, outline);
    }

    // A paragraph made into a list or a note, or back, keeps the id that
    // pairs it with its translation: on the list, the note, the paragraph.
    // A list's first item made a paragraph takes the list's id with it.
    void conversionsKeepTheTranslationId_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("bullets") << "P" << "3trans" << false << "Bulleted List"
                                 << "<list format=\"bullet\" transid=\"3trans\"><item>An account";
        QTest::newRow("numbers before a numbered list") << "P" << "3trans" << false << "Ordered List"
                                                        << "<list format=\"number\" transid=\"3trans\"><item>An account";
        QTest::newRow("note") << "P" << "3trans" << false << "Note" << "<notice transid=\"3trans\"><p>An account";
        QTest::newRow("numbers off for the whole list") << "OL" << "4trans" << true << "Ordered List"
                                                        << "<p transid=\"4trans\">On the <sign>Account</sign>";
        QTest::newRow("numbers off for its first item")
            << "OL" << "4trans" << false << "Ordered List"
            << "<p transid=\"4trans\">On the <sign>Account</sign> menu, click <sign>New Account</sign>.</p><list format=\"number\"><item>";
    }
    void conversionsKeepTheTranslationId()
    {
        QFETCH(QString, tag);
        QFETCH(QString, id);
        QFETCH(bool, whole);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        author::frmMain &window = m_fixture.window();
        HtmlNode *block = nullptr;
        for (HtmlNode *child = window.dEdit->document().body()->firstChild(); child && !block; child = child->nextSibling()) {
            if (child->tagName() == tag && child->getAttribute(QStringLiteral("transid")) == id)
                block = child;
        }
        QVERIFY(block);
        const QList<HtmlNode *> texts = textNodes(block);
        HtmlNode *last = whole ? texts.last() : texts.first();
        HtmlTextRange(window.dEdit, {texts.first(), 0}, {last, whole ? int(last->nodeValue().size()) : 0}).select();
        window.dEdit_DisplayChanged();
        window.tlbElements_ButtonClick(elementButton(m_fixture, key));
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QVERIFY(window.mnuSave_Click());
        const QString topic = m_fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"));
        const QString english = topic.left(topic.indexOf(QStringLiteral("<onelang lang=\"de\"")));
        QVERIFY2(english.contains(stored), qPrintable(english));
        QCOMPARE(topic.count(QStringLiteral("transid=\"%1\"").arg(id)), 2); // English and German
    }

    // Changes no other test would notice: text typed while a save was under
    // way is not saved, so the page stays changed and leaving the topic
    // asks; a topic shown anew shows no button state of the one before.
    // The page's text comes from the mirror, unless the save changed the
    // mirror itself (here: the title's two texts made one), when the page is
    // asked for it.
    void textTypedDuringASaveCountsAsChanged_data()
    {
        QTest::addColumn<bool>("titleInTwo");
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("before");
        QTest::newRow("typed after the mirror was read") << false << QStringLiteral("markSaved") << true;
        QTest::newRow("typed after the page was asked for its text") << true << QStringLiteral("html") << false;
        QTest::newRow("typed as the page was marked saved") << false << QStringLiteral("markSaved") << false;
    }
    void textTypedDuringASaveCountsAsChanged()
    {
        QFETCH(bool, titleInTwo);
        QFETCH(QString, function);
        QFETCH(bool, before);
        author::frmMain &window = m_fixture.window();
        if (titleInTwo)
            EditorPage::evaluate(window, QStringLiteral("document.querySelector('h1').append('')"));
        typeAt(window, function, before);
        QVERIFY(window.mnuSave_Click());
        // The page's notices are in.
        EditorPage::evaluate(window, QStringLiteral("0"));
        QVERIFY(window.EditorChanged());
        m_fixture.script().answer(Dialogs::No);
        m_fixture.press(m_fixture.node(QStringLiteral("topic5")));
        QCOMPARE(m_fixture.script().messages(), QStringList{QStringLiteral("Topic \"Creating an Account\" has been changed. Save?")});
    }

    void anotherTopicShowsNoButtonState()
    {
        author::frmMain &window = m_fixture.window();
        HtmlNode *paragraph = window.dEdit->document().body()->childAt(1);
        HtmlTextRange(window.dEdit, {paragraph->firstChild(), 2}, {paragraph->firstChild(), 2}).select();
        window.dEdit_DisplayChanged();
        QVERIFY(elementButton(m_fixture, QStringLiteral("Paragraph"))->isChecked());
        QVERIFY(elementButton(m_fixture, QStringLiteral("Sign"))->isEnabled());
        window.ShowTopic(m_fixture.node(QStringLiteral("topic5")));
        for (QAction *button : m_fixture.toolBar(QStringLiteral("tlbElements"))->actions())
            QVERIFY2(!button->isEnabled() && !button->isChecked(), qPrintable(button->text()));
    }

    // A session of a few hundred clicks, keys, pastes and drags at random
    // places, as a writer might give them: the topic can be saved after
    // every one, and every translation id stays on the page unless all of
    // its block's text was selected, or the block was empty; saved now and
    // then, the topic keeps every id the page shows.
    void randomSessionAlwaysSaves()
    {
        author::frmMain &window = m_fixture.window();
        TableWidths widths(m_fixture);
        QRandomGenerator random(57);
        for (int round = 0; round < 300; ++round) {
            const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
            QVERIFY(!texts.isEmpty());
            const auto [start, end] = selectAtRandom(window, texts, random);
            widths.touch(window, start.node, end.node);
            const QString step = SessionSteps.at(random.bounded(SessionSteps.size()));
            const QString before = EditorPage::body(window);
            const QStringList kept = keptIdentifiers(window, texts.indexOf(start.node), start.offset, texts.indexOf(end.node),
                                                     end.offset);
            if (!takeFromOutside(m_fixture, step, random))
                take(m_fixture, step);
            window.dEdit_DisplayChanged();
            const QString refusal = window.SaveRefusal();
            const QString where = QStringLiteral("round %1, %2: %3\n%4\n%5").arg(round).arg(step, refusal, before, EditorPage::body(window));
            QVERIFY2(refusal.isEmpty(), qPrintable(where));
            const QStringList present = identifiers(window);
            for (const QString &id : kept)
                QVERIFY2(present.contains(id), qPrintable(id + QStringLiteral(" lost in ") + where));
            if (round % 25 == 24)
                savedAsTheSessionLeftIt(where, widths);
            QVERIFY(!QTest::currentTestFailed());
        }
        savedAsTheSessionLeftIt(QStringLiteral("the end"), widths);
    }

    // A session of clicks, keys, pastes and drags at random places: after
    // every gesture that changed the page, Ctrl+Z gives the page before it
    // exactly, and Ctrl+Y the page after it, once.
    void randomSessionUndoesEachGestureExactly()
    {
        author::frmMain &window = m_fixture.window();
        QRandomGenerator random(79);
        int checked = 0;
        for (int round = 0; round < 150; ++round) {
            const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
            QVERIFY(!texts.isEmpty());
            selectAtRandom(window, texts, random);
            const QString step = SessionSteps.at(random.bounded(SessionSteps.size()));
            if (step == QLatin1String("undo"))
                continue;
            const QString before = mirrored(window);
            if (!takeFromOutside(m_fixture, step, random))
                take(m_fixture, step);
            window.dEdit_DisplayChanged();
            const QString after = mirrored(window);
            m_fixture.script().clear();
            if (after == before)
                continue;
            const QString where = QStringLiteral("round %1, %2:\n%3\n%4").arg(round).arg(step, before, after);
            EditorPage::press(window, QStringLiteral("Ctrl+Z"));
            QVERIFY2(mirrored(window) == before, qPrintable(QStringLiteral("undo in ") + where));
            EditorPage::press(window, QStringLiteral("Ctrl+Y"));
            QVERIFY2(mirrored(window) == after, qPrintable(QStringLiteral("redo in ") + where));
            EditorPage::press(window, QStringLiteral("Ctrl+Y"));
            QVERIFY2(mirrored(window) == after, qPrintable(QStringLiteral("second redo in ") + where));
            QCOMPARE(m_fixture.script().messages(), QStringList());
            ++checked;
        }
        qDebug("%d gestures undone and redone", checked);
        QVERIFY(checked >= 50);
    }

    // Blocks that pair with translations, made into one list with the list
    // before them: each keeps its id on a list of its own.
    void listOverPairedBlocksKeepsEachId()
    {
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, Title + QStringLiteral(
            "<ul transid=\"3trans\"><li>An</li><li>On</li></ul><ol><li><strong>[cout</strong></li></ol>"
            "<p><strong><br></strong></p><p transid=\"4trans\"><strong>Type a</strong> the d]ay</p><p>.</p>"));
        window.dEdit_DisplayChanged();
        window.tlbElements_ButtonClick(elementButton(m_fixture, QStringLiteral("Bulleted List")));
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(outline(window), QStringLiteral("title:Creating an Account | ul#3trans(An/On/cout/) | ul#4trans(Type a the day) | p:."));
        checkSavedAsShown(m_fixture, {}, outline);
    }

    // However the title is emptied, the keys are no refusal: the page keeps
    // the empty title, and Save refuses the topic, writing nothing, until
    // the writer gives it a title, which the next save takes. Typed with
    // the caret before the title, between the page's blocks (where undo may
    // leave it), the title goes into the title all the same.
    void emptiedTitleIsRefusedAtSave_data()
    {
        QTest::addColumn<bool>("tripleClick");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("caretBeforeTitle");
        QTest::newRow("triple click, Delete") << true << "Delete" << false;
        QTest::newRow("triple click, Backspace") << true << "Backspace" << false;
        QTest::newRow("Home, Shift+End, Delete") << false << "Home Shift+End Delete" << false;
        QTest::newRow("Home, Shift+End, Backspace") << false << "Home Shift+End Backspace" << false;
        QTest::newRow("triple click, Delete, caret before the title") << true << "Delete" << true;
    }
    void emptiedTitleIsRefusedAtSave()
    {
        QFETCH(bool, tripleClick);
        QFETCH(QString, keys);
        QFETCH(bool, caretBeforeTitle);
        author::frmMain &window = m_fixture.window();
        const QString file = m_fixture.projectText(QStringLiteral("chapter2.xml"));
        const QString blocks = outline(window).section(QStringLiteral(" | "), 1);
        if (tripleClick)
            EditorPage::tripleClick(window, QStringLiteral("h1"));
        else
            EditorPage::caretAt(window, QStringLiteral("h1"), 3);
        EditorPage::press(window, keys);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(outline(window), QStringLiteral("title: | ") + blocks);
        const QString page = EditorPage::body(window);

        QVERIFY(!window.mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), QStringList{QStringLiteral("Topic without title can not be saved!")});
        QCOMPARE(EditorPage::body(window), page);
        QCOMPARE(m_fixture.projectText(QStringLiteral("chapter2.xml")), file);

        m_fixture.script().clear();
        if (caretBeforeTitle) {
            EditorPage::evaluate(window, QStringLiteral("getSelection().collapse(document.body, 0)"));
            window.dEdit->document().markStale();
            window.dEdit_DisplayChanged();
        }
        EditorPage::press(window, QStringLiteral("'New'"));
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(window.CurrentTopic.TreeNode()->text(), QStringLiteral("New"));
        QVERIFY(m_fixture.storedTopic(QStringLiteral("chapter2.xml"), QStringLiteral("topic4"))
                    .contains(QStringLiteral("\">New</title>")));
        window.ShowTopic(window.CurrentTopic.TreeNode());
        QCOMPARE(outline(window), QStringLiteral("title:New | ") + blocks);
    }

    // A list split by a command on one of its items, or by Return in an
    // empty item, keeps its id on the part that holds its first item: the
    // translation pairs with that part; the other parts take none.
    void splitListKeepsItsIdOnItsFirstItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *item, const char *step, const char *expected) {
            QTest::newRow(name) << QString::fromUtf8(item) << QString::fromUtf8(step) << QString::fromUtf8(expected);
        };
        row("bullets on the first item", "One", "Bulleted List", "ul#4trans(One) | ol(Two/Three)");
        row("bullets on the middle item", "Two", "Bulleted List", "ol#4trans(One) | ul(Two) | ol(Three)");
        row("bullets on the last item", "Three", "Bulleted List", "ol#4trans(One/Two) | ul(Three)");
        row("note on the first item", "One", "Note", "note#4trans(One) | ol(Two/Three)");
        row("note on the middle item", "Two", "Note", "ol#4trans(One) | note(Two) | ol(Three)");
        row("paragraph of the first item", "One", "Paragraph", "p#4trans:One | ol(Two/Three)");
        row("paragraph of the middle item", "Two", "Paragraph", "ol#4trans(One) | p:Two | ol(Three)");
        row("numbers off the middle item", "Two", "Ordered List", "ol#4trans(One) | p:Two | ol(Three)");
        row("Return twice in the first item", "One", "End Return Return 'x'", "ol#4trans(One) | p:x | ol(Two/Three)");
    }
    void splitListKeepsItsIdOnItsFirstItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, step);
        QFETCH(QString, expected);
        author::frmMain &window = m_fixture.window();
        EditorPage::showPage(window, Title + QStringLiteral("<ol transid=\"4trans\"><li>One</li><li>Two</li><li>Three</li></ol>"
                                                            "<p transid=\"8trans\">After</p>").replace(item, QLatin1Char('|') + item));
        window.dEdit_DisplayChanged();
        if (step.startsWith(QLatin1String("End ")))
            EditorPage::press(window, step);
        else
            window.tlbElements_ButtonClick(elementButton(m_fixture, step));
        endsInList(m_fixture, expected);
    }

    // A selection over blocks, or a caret, in the sample's "Keyboard
    // Shortcuts", whose last two paragraphs pair with German ones: cut,
    // paste and drop keep what typing over it keeps. Each row ends in the
    // page's outline changed as given, the topic stored with the fragments
    // given, and every translation id of the topic still paired.
    void gesturesKeepBlocksAsKeys_data()
    {
        QTest::addColumn<QStringList>("gestures");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("stored");
        const QString paired = QStringLiteral(
            "p#6trans:Press F1 in any window to open the help topic that describes it."
            " | p#7trans:Press F1 in any window to open the online help at the topic that describes that window.");
        const QString select = QStringLiteral("select p[transid=\"6trans\"] 15 p[transid=\"7trans\"] 15");
        // Over the paired paragraphs: what the first keeps, then what came in.
        const auto over = [&](const char *name, const QStringList &gestures, const QString &between,
                              const QString &storedBetween, const QStringList &more = {}) {
            QTest::newRow(name) << QStringList{select} + gestures
                                << QStringList{paired + QStringLiteral(" => p#6trans:Press F1 in any") + between
                                               + QStringLiteral(" | p#7trans:window to open the online help at the topic"
                                                                " that describes that window.")} + more
                                << QStringList{QStringLiteral("<p output=\"online\" transid=\"6trans\">Press <sign>F1</sign> in any")
                                               + storedBetween
                                               + QStringLiteral("</p><p output=\"print\" transid=\"7trans\"> window to open the"
                                                                " online help at the topic that describes that window.</p>")};
        };
        over("paired: typing over it", {QStringLiteral("keys 'x'")}, QStringLiteral("x"), QStringLiteral("x"));
        over("paired: Delete", {QStringLiteral("keys Delete")}, {}, {});
        over("paired: Ctrl+X", {QStringLiteral("keys Ctrl+X")}, {}, {});
        over("paired: Cut button", {QStringLiteral("button Cut")}, {}, {});
        over("paired: Shift+Delete", {QStringLiteral("keys Shift+Delete")}, {}, {});
        over("paired: outside text pasted", {QStringLiteral("text pasted")}, QStringLiteral("pasted"), QStringLiteral("pasted"));
        over("paired: outside HTML pasted", {QStringLiteral("html <b>bold</b> words")}, QStringLiteral("bold words"),
             QStringLiteral("bold words"));
        over("paired: outside lines pasted", {QStringLiteral("text first\\nsecond")}, QStringLiteral(" | p:first | p:second"),
             QStringLiteral("</p><p>first</p><p>second"));
        const QString copied = QStringLiteral(" | p:window to open the help topic that describes it. | p:Press F1 in any");
        const QString copiedStored = QStringLiteral(
            "<p output=\"online\"> window to open the help topic that describes it.</p><p output=\"print\">Press <sign>F1</sign> in any");
        over("paired: own copy pasted over it", {QStringLiteral("keys Ctrl+C Ctrl+V")}, copied, QStringLiteral("</p>") + copiedStored);
        over("paired: dragged before the first paragraph", {QStringLiteral("drag p[transid=\"3trans\"] 0")}, {}, {},
             {QStringLiteral("p#3trans:The following => ") + copied.mid(3) + QStringLiteral(" | p#3trans:The following")});

        const QString title = QStringLiteral("title:Keyboard Shortcuts | p#3trans:The following keys");
        const auto fromTitle = [&](const char *name, const QString &gesture, const QString &typed) {
            QTest::newRow(name) << QStringList{QStringLiteral("select h1 8 p[transid=\"3trans\"] 4"), gesture}
                                << QStringList{title + QStringLiteral(" => title:Keyboard") + typed + QStringLiteral(" | p#3trans:following keys")}
                                << QStringList{QStringLiteral(">Keyboard") + typed + QStringLiteral("</title>"),
                                               QStringLiteral("<p transid=\"3trans\">following keys work")};
        };
        fromTitle("title: Delete", QStringLiteral("keys Delete"), {});
        fromTitle("title: Ctrl+X", QStringLiteral("keys Ctrl+X"), {});
        fromTitle("title: outside text pasted", QStringLiteral("text pasted"), QStringLiteral("pasted"));
        fromTitle("title: outside lines pasted", QStringLiteral("text one\\ntwo"), QStringLiteral("one two"));
        fromTitle("title: outside HTML pasted", QStringLiteral("html <p>bold</p>"), QStringLiteral("bold"));

        const QString online = QStringLiteral("p#6trans:Press F1 in any window");
        const auto inside = [&](const char *name, const QString &gesture, const QString &changed, const QString &stored) {
            QTest::newRow(name) << QStringList{QStringLiteral("caret p[transid=\"6trans\"] 15"), gesture}
                                << QStringList{online + QStringLiteral(" => p#6trans:") + changed}
                                << QStringList{QStringLiteral("<p output=\"online\" transid=\"6trans\">") + stored};
        };
        inside("word: outside text pasted", QStringLiteral("text word"), QStringLiteral("Press F1 in anyword window"),
               QStringLiteral("Press <sign>F1</sign> in anyword window to open"));
        inside("word: outside HTML pasted", QStringLiteral("html <b>bold</b>"), QStringLiteral("Press F1 in anybold window"),
               QStringLiteral("Press <sign>F1</sign> in anybold window to open"));
        inside("word: dropped from outside", QStringLiteral("drop p[transid=\"6trans\"] 3 word"),
               QStringLiteral("Prewordss F1 in any window"),
               QStringLiteral("Prewordss <sign>F1</sign> in any window"));

        // After a paste or a drop of blocks the caret stands at the end of
        // what came in, inside its last block: typing goes on there, and
        // Backspace takes back what was typed and then what came in, never
        // reaching the paired paragraph after it.
        const QString typing = QStringLiteral("keys 'x' Backspace Backspace");
        const QString first = QStringLiteral("p#3trans:The following keys work in the main window and in the register.");
        const QString end = QStringLiteral("p[transid=\"3trans\"] 999");
        const QStringList lines{first + QStringLiteral(" => ") + first + QStringLiteral(" | p:first | p:secon")};
        const QStringList linesStored{QStringLiteral("in the register.</p><p>first</p><p>secon</p>")};
        const QString fromPaired = first + QStringLiteral(" => ") + first
                                   + QStringLiteral(" | p:window to open the help topic that describes it. | p:Press F1 in an");
        const QStringList fromPairedStored{QStringLiteral("in the register.</p><p output=\"online\"> window to open the help topic"
                                                          " that describes it.</p><p output=\"print\">Press <sign>F1</sign> in an</p>")};
        QTest::newRow("caret: lines pasted")
            << QStringList{QStringLiteral("caret ") + end, QStringLiteral("text first\\nsecond"), typing} << lines << linesStored;
        QTest::newRow("caret: lines dropped from outside")
            << QStringList{QStringLiteral("drop ") + end + QStringLiteral(" first\\nsecond"), typing} << lines << linesStored;
        QTest::newRow("caret: own copy of two blocks pasted")
            << QStringList{select, QStringLiteral("keys Ctrl+C"), QStringLiteral("caret ") + end, QStringLiteral("keys Ctrl+V"), typing}
            << QStringList{fromPaired} << fromPairedStored;
        QTest::newRow("caret: two blocks dragged")
            << QStringList{select, QStringLiteral("drag ") + end, typing}
            << QStringList{fromPaired, paired + QStringLiteral(" => p#6trans:Press F1 in any | p#7trans:window to open the online help"
                                                               " at the topic that describes that window.")}
            << fromPairedStored;

        // Pasted content lands as it reads, in "Creating an Account": the
        // items of a list from outside or of the editor's own copy become
        // items of the list item or note item they land in, also after a
        // bold word; lines pasted inside a paragraph that pairs with its
        // translations leave it whole, the first joining its text; blocks
        // pasted into an item keep a blank between them.
        const QString account = QStringLiteral("topic topic4");
        const QString outsideList = QStringLiteral("html <ul><li>out item A</li><li>out item B</li></ul>");
        QTest::newRow("list: outside list pasted at an item's end")
            << QStringList{account, QStringLiteral("caret ol>li:nth-child(2) -1"), outsideList, QStringLiteral("keys 'x'")}
            << QStringList{QStringLiteral("and currency./Enter => and currency./out item A/out item Bx/Enter")}
            << QStringList{QStringLiteral("currency.</item><item>out item A</item><item>out item Bx</item><item>Enter")};
        QTest::newRow("list: outside list pasted inside a word")
            << QStringList{account, QStringLiteral("caret ol>li:nth-child(3) 13"), outsideList}
            << QStringList{QStringLiteral("/Enter the opening balance: => /Enter the ope/out item A/out item B/ning balance:")}
            << QStringList{QStringLiteral("<item>Enter the ope</item><item>out item A</item><item>out item B</item><item>ning balance:")};
        QTest::newRow("list: own copy of two items pasted after a bold word")
            << QStringList{account, QStringLiteral("select ol>li:nth-child(3) 0 ol>li:nth-child(4) -1"), QStringLiteral("keys Ctrl+C"),
                           QStringLiteral("caret ol>li:nth-child(1)>strong -1"), QStringLiteral("keys Ctrl+V")}
            << QStringList{QStringLiteral("(On the Account menu, click New Account./ => (On the Account/Enter the opening balance: the amount on"
                                          " the account on the day you start using HomeLedger./Click OK. The account appears in the account"
                                          " list of the link to topic3./menu, click New Account./")}
            << QStringList{QStringLiteral("<item>On the <sign>Account</sign></item><item>Enter the opening balance:"),
                           QStringLiteral("</item><item> menu, click <sign>New Account</sign>.</item>")};
        QTest::newRow("note: outside list pasted into its text")
            << QStringList{account, QStringLiteral("caret dl>dd:nth-child(2) 41"), outsideList}
            << QStringList{QStringLiteral("cannot be changed once => cannot be chan/out item A/out item B/ged once")}
            << QStringList{QStringLiteral("<p>The currency of an account cannot be chan</p><p>out item A</p><p>out item B</p><p>ged once")};
        QTest::newRow("paired: lines pasted inside it")
            << QStringList{account, QStringLiteral("caret p[transid=\"3trans\"] 21"), QStringLiteral("text first\\nsecond"),
                           QStringLiteral("keys 'x'")}
            << QStringList{QStringLiteral("p#3trans:An account stands for one => p#3trans:An account stands forfirst one"),
                           QStringLiteral("for each of them. | ol#4trans => for each of them. | p:secondx | ol#4trans")}
            << QStringList{QStringLiteral("<p transid=\"3trans\">An account stands forfirst one place"),
                           QStringLiteral("for each of them.</p><p>secondx</p><list")};
        QTest::newRow("item: two own paragraphs pasted keep a blank between them")
            << QStringList{account, QStringLiteral("show topic10"),
                           QStringLiteral("select p[transid=\"6trans\"] 0 p[transid=\"7trans\"] -1"), QStringLiteral("keys Ctrl+C"),
                           QStringLiteral("show topic4"), QStringLiteral("caret ol>li:nth-child(2) -1"), QStringLiteral("keys Ctrl+V")}
            << QStringList{QStringLiteral("and currency./ => and currency.Press F1 in any window to open the help topic that describes it."
                                          " Press F1 in any window to open the online help at the topic that describes that window./")}
            << QStringList{QStringLiteral("describes it. Press <sign>F1</sign> in any window")};
    }
    void gesturesKeepBlocksAsKeys()
    {
        QFETCH(QStringList, gestures);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, stored);
        author::frmMain &window = m_fixture.window();
        const QString topic = gestures.first().startsWith(QLatin1String("topic ")) ? gestures.takeFirst().section(QLatin1Char(' '), 1)
                                                                                   : QStringLiteral("topic10");
        const QString blocks = afterGestures(topic, gestures, changes);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(outlineNow(window), blocks);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        savedWithEveryId(topic == QLatin1String("topic10") ? QStringLiteral("chapter3.xml") : QStringLiteral("chapter2.xml"), topic, stored);
        QCOMPARE(outline(window), blocks);
        const QString title = window.dEdit->document().body()->firstChild()->innerText();
        QCOMPARE(m_fixture.node(topic)->text(), title);
    }

    // Every change of the page is one undo step: after text typed, one Undo
    // takes back the gesture alone and Redo brings it back, the program's
    // mirror of the page level with it each time; Undo again takes back the
    // typing.
    void undoTakesBackEachGesture_data()
    {
        QTest::addColumn<QStringList>("gestures");
        const QString select = QStringLiteral("select p[transid=\"6trans\"] 15 p[transid=\"7trans\"] 15");
        QTest::newRow("Ctrl+X") << QStringList{select, QStringLiteral("keys Ctrl+X")};
        QTest::newRow("Cut button") << QStringList{select, QStringLiteral("button Cut")};
        QTest::newRow("Shift+Delete") << QStringList{select, QStringLiteral("keys Shift+Delete")};
        QTest::newRow("outside text pasted") << QStringList{select, QStringLiteral("text pasted")};
        QTest::newRow("outside lines pasted") << QStringList{select, QStringLiteral("text first\\nsecond")};
        QTest::newRow("own copy pasted") << QStringList{select, QStringLiteral("keys Ctrl+C"),
                                                        QStringLiteral("caret p[transid=\"3trans\"] 4"), QStringLiteral("keys Ctrl+V")};
        QTest::newRow("dragged") << QStringList{select, QStringLiteral("drag p[transid=\"3trans\"] 4")};
        QTest::newRow("dropped from outside") << QStringList{QStringLiteral("drop p[transid=\"3trans\"] 4 dropped")};
    }
    void undoTakesBackEachGesture()
    {
        QFETCH(QStringList, gestures);
        author::frmMain &window = m_fixture.window();
        show(m_fixture, QStringLiteral("topic10"));
        const QString shown = mirrored(window);
        EditorPage::caretAt(window, QStringLiteral("p[transid=\"3trans\"]"), -1);
        EditorPage::press(window, QStringLiteral("'typed'"));
        const QString typed = mirrored(window);
        for (const QString &line : gestures)
            gesture(m_fixture, line);
        const QString done = mirrored(window);
        QVERIFY(done != typed);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QVERIFY(m_fixture.available(QStringLiteral("mnuUndo")));
        EditorPage::press(window, QStringLiteral("Ctrl+Z"));
        QCOMPARE(mirrored(window), typed);
        EditorPage::press(window, QStringLiteral("Ctrl+Y"));
        QCOMPARE(mirrored(window), done);
        EditorPage::press(window, QStringLiteral("Ctrl+Z Ctrl+Z"));
        QCOMPARE(mirrored(window), shown);
    }

    // Each gesture of a sequence with real keys is one undo step with its
    // repairs: Undo takes back the last one alone, again and again, Redo
    // gives the page after each exactly, once. A save on the way stops
    // neither (it leaves the page the user's to undo).
    void eachGestureIsOneUndoStep_data()
    {
        QTest::addColumn<QStringList>("gestures");
        const QString first = QStringLiteral("p[transid=\"3trans\"]");
        const QStringList typed{QStringLiteral("caret ") + first + QStringLiteral(" -1"), QStringLiteral("keys Return"),
                                QStringLiteral("keys 'first'"), QStringLiteral("keys Return"), QStringLiteral("keys 'second'")};
        QTest::newRow("typing, own copy, Return, typing, paste into an item")
            << typed + QStringList{QStringLiteral("select ") + first + QStringLiteral("+p 1 ") + first + QStringLiteral("+p+p 4"),
                                   QStringLiteral("keys Ctrl+C"), QStringLiteral("caret ") + first + QStringLiteral(" -1"),
                                   QStringLiteral("keys Return"), QStringLiteral("keys 'tail'"),
                                   QStringLiteral("caret ol>li:nth-child(2) 55"), QStringLiteral("keys Ctrl+V")};
        QTest::newRow("typing over a selection across two blocks")
            << typed + QStringList{QStringLiteral("select ") + first + QStringLiteral(" 5 ") + first + QStringLiteral("+p 2"),
                                   QStringLiteral("keys 'ZX'")};
        QTest::newRow("Return at a list's end, then a paste into the new item")
            << QStringList{QStringLiteral("caret ol>li:nth-child(4) -1"), QStringLiteral("keys Return"), QStringLiteral("text pasted")};
        QTest::newRow("typing, then an outside list pasted into an item")
            << typed + QStringList{QStringLiteral("caret ol>li:nth-child(3) 13"),
                                   QStringLiteral("html <ul><li>out item A</li><li>out item B</li></ul>")};
        const QString acrossTwo = QStringLiteral("select ") + first + QStringLiteral(" 5 ol>li:nth-child(1) 4");
        QTest::newRow("Ctrl+X, saved") << QStringList{acrossTwo, QStringLiteral("keys Ctrl+X"), QStringLiteral("save")};
        const QString words = QStringLiteral("select ") + first + QStringLiteral(" 3 ") + first + QStringLiteral(" 10");
        QTest::newRow("own copy pasted, saved")
            << QStringList{words, QStringLiteral("keys Ctrl+C"), QStringLiteral("caret dl>dd:nth-child(2) 4"),
                           QStringLiteral("keys Ctrl+V"), QStringLiteral("save")};
        QTest::newRow("dragged, saved") << QStringList{words, QStringLiteral("drag dl>dd:nth-child(2) 4"), QStringLiteral("save")};
        QTest::newRow("dropped from outside, saved")
            << QStringList{QStringLiteral("drop ") + first + QStringLiteral(" 4 dropped"), QStringLiteral("save")};
    }
    void eachGestureIsOneUndoStep()
    {
        QFETCH(QStringList, gestures);
        author::frmMain &window = m_fixture.window();
        QList<std::pair<QString, QString>> steps;
        for (const QString &line : gestures) {
            const QString before = mirrored(window);
            if (line == QLatin1String("save"))
                QVERIFY(window.mnuSave_Click());
            else
                gesture(m_fixture, line);
            const QString after = mirrored(window);
            if (after != before)
                steps.append({before, after});
        }
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QVERIFY(!steps.isEmpty());
        for (qsizetype step = steps.size() - 1; step >= 0; --step) {
            EditorPage::press(window, QStringLiteral("Ctrl+Z"));
            const QString undone = mirrored(window);
            QVERIFY2(undone == steps.at(step).first, qPrintable(QStringLiteral("undo %1 of %2:\n%3\n%4\n%5").arg(steps.size() - step)
                                                                 .arg(steps.size()).arg(steps.at(step).second, steps.at(step).first, undone)));
        }
        QVERIFY(!m_fixture.available(QStringLiteral("mnuUndo")));
        for (const auto &[before, after] : steps) {
            EditorPage::press(window, QStringLiteral("Ctrl+Y"));
            QCOMPARE(mirrored(window), after);
        }
        QVERIFY(!m_fixture.available(QStringLiteral("mnuRedo")));
        EditorPage::press(window, QStringLiteral("Ctrl+Y"));
        QCOMPARE(mirrored(window), steps.last().second);
    }

private:
    // The sample's topic shown, the gestures given: the outline that the
    // changes make of the one shown.
    QString afterGestures(const QString &topic, const QStringList &gestures, const QStringList &changes)
    {
        show(m_fixture, topic);
        const QString blocks = changed(outline(m_fixture.window()), changes);
        for (const QString &line : gestures)
            gesture(m_fixture, line);
        return blocks;
    }

    // The page's body as the page has it, once the program's mirror of it
    // is level with it.
    QString mirrored(author::frmMain &window)
    {
        const QString page = EditorPage::evaluate(window, QStringLiteral("document.body.innerHTML"));
        [&] { QCOMPARE(EditorPage::body(window), page); }();
        return page;
    }

    // Saved without a message, the topic holds the fragments in its main
    // language, and every translation id of its German text is in its
    // main language as well.
    void savedWithEveryId(const QString &file, const QString &topic, const QStringList &fragments)
    {
        QVERIFY(m_fixture.window().mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), QStringList());
        const QString english = storedEnglish(m_fixture, file, topic);
        for (const QString &fragment : fragments)
            QVERIFY2(english.contains(fragment), qPrintable(english));
        const QString whole = m_fixture.storedTopic(file, topic);
        const QStringList ids = identifiersIn(english);
        for (const QString &id : identifiersIn(whole.mid(english.size())))
            QVERIFY2(ids.contains(id), qPrintable(id + QLatin1Char('\n') + english));
    }

    // Saved as the session left it (a session's refusals told already), the
    // topic keeps every translation id the page shows and the widths of the
    // tables the session did not touch, and the page's file is the page's
    // own text. Not while the title is empty: Save refuses that until the
    // writer gives one.
    void savedAsTheSessionLeftIt(const QString &where, TableWidths &widths)
    {
        author::frmMain &window = m_fixture.window();
        if (window.dEdit->document().body()->firstChild()->innerText().trimmed().isEmpty())
            return;
        const QStringList present = identifiers(window);
        m_fixture.script().clear();
        QVERIFY2(window.mnuSave_Click(), qPrintable(m_fixture.script().messages().join(QLatin1Char('\n')) + where));
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(QString::fromUtf8(TestSupport::readAll(window.EditorTempFile())),
                 EditorPage::evaluate(window, QStringLiteral("document.documentElement.outerHTML")));
        const QStringList stored = identifiersIn(storedEnglish(m_fixture, QStringLiteral("chapter2.xml"), window.CurrentTopic.ID()));
        for (const QString &id : present)
            QVERIFY2(stored.contains(id), qPrintable(id + QStringLiteral(" not saved after ") + where));
        widths.check(where);
    }

    MainWindowFixture m_fixture;
};

QTEST_MAIN(tst_editorboundary)
#include "tst_editorboundary.moc"
