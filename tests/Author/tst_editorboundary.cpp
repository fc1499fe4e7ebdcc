#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"
#include "platform/ui/ToolbarButtons.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QRandomGenerator>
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
        QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 1, TestSupport::WaitLimit);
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

// Types the text at the end of the page's last paragraph once the page has
// run the page function, past its answer.
void typeAfter(author::frmMain &window, const QString &function)
{
    EditorPage::evaluate(window, QStringLiteral(
        "(function () { const original = vellumorEdit.%1;"
        " vellumorEdit.%1 = function (...values) { vellumorEdit.%1 = original; const answer = original.apply(this, values);"
        " document.querySelector('p').append(' typed'); return answer; }; })()").arg(function));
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
        const QString caret = Title + QStringLiteral("<p>One acc|ount</p>");
        QTest::newRow("image inside a paragraph, then anchor")
            << caret << QStringList{QStringLiteral("image"), QStringLiteral("button Anchor")} << QStringLiteral("anchor");
        QTest::newRow("table inside a paragraph, then anchor")
            << caret << QStringList{QStringLiteral("table"), QStringLiteral("button Anchor")} << QStringLiteral("anchor");
        QTest::newRow("header from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button ParaHeader")} << QStringLiteral("list");
        QTest::newRow("bold from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button Sign")} << QString();
        QTest::newRow("bullets from a paragraph into a list item")
            << paragraphIntoItem << QStringList{QStringLiteral("button Bulleted List")} << QString();
        QTest::newRow("anchor in a paragraph") << caret << QStringList{QStringLiteral("button Anchor")} << QString();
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
        if (refusedFor.isEmpty()) {
            QCOMPARE(messages, QStringList());
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().startsWith(Undone), qPrintable(messages.first()));
            QVERIFY2(messages.first().contains(QStringLiteral("\r\n\r\nProblem part: ") + refusedFor), qPrintable(messages.first()));
            QCOMPARE(EditorPage::body(window), before);
        }
        // What the page shows is what the topic holds once saved and shown again.
        const QString text = shownText(window);
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), messages);
        window.ShowTopic(window.CurrentTopic.TreeNode());
        QCOMPARE(shownText(window), text);
    }

    // A paragraph made into a list or a note, or back, keeps the id that
    // pairs it with its translation: on the list, the note, the paragraph.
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
        QTest::newRow("numbers off for one item")
            << "OL" << "4trans" << false << "Ordered List"
            << "<p>On the <sign>Account</sign> menu, click <sign>New Account</sign>.</p><list format=\"number\" transid=\"4trans\">";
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
    void textTypedDuringASaveCountsAsChanged_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("typed after the page was read") << QStringLiteral("html");
        QTest::newRow("typed as the page was marked saved") << QStringLiteral("markSaved");
    }
    void textTypedDuringASaveCountsAsChanged()
    {
        QFETCH(QString, function);
        author::frmMain &window = m_fixture.window();
        typeAfter(window, function);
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

    // A session of a few hundred clicks at random places, as a writer might
    // give them: the topic can be saved after every one.
    void randomSessionAlwaysSaves()
    {
        author::frmMain &window = m_fixture.window();
        const QStringList keys{QStringLiteral("Sign"),      QStringLiteral("Bulleted List"), QStringLiteral("Ordered List"),
                               QStringLiteral("Note"),      QStringLiteral("Paragraph"),     QStringLiteral("ParaHeader"),
                               QStringLiteral("Anchor"),    QStringLiteral("Topic Title")};
        QRandomGenerator random(57);
        for (int round = 0; round < 300; ++round) {
            const QList<HtmlNode *> texts = textNodes(window.dEdit->document().body());
            QVERIFY(!texts.isEmpty());
            qsizetype first = random.bounded(texts.size());
            qsizetype last = qMin(texts.size() - 1, first + random.bounded(3));
            HtmlNode *start = texts.at(first);
            HtmlNode *end = texts.at(last);
            const int startOffset = int(random.bounded(start->nodeValue().size() + 1));
            const int endOffset = first == last ? int(startOffset + random.bounded(end->nodeValue().size() - startOffset + 1))
                                                : int(random.bounded(end->nodeValue().size() + 1));
            HtmlTextRange(window.dEdit, {start, startOffset}, {end, endOffset}).select();
            window.dEdit_DisplayChanged();
            const int choice = int(random.bounded(keys.size() + 1));
            const QString before = EditorPage::body(window);
            if (choice == keys.size()) {
                window.mnuUndo_Click();
            } else if (QAction *button = elementButton(m_fixture, keys.at(choice)); button->isEnabled()) {
                window.tlbElements_ButtonClick(button);
            }
            window.dEdit_DisplayChanged();
            const QString refusal = window.SaveRefusal();
            QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("round %1, %2: %3\n%4\n%5")
                                                       .arg(round)
                                                       .arg(choice == keys.size() ? QStringLiteral("Undo") : keys.at(choice),
                                                            refusal, before, EditorPage::body(window))));
        }
        m_fixture.script().clear();
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), QStringList());
    }

private:
    MainWindowFixture m_fixture;
};

QTEST_MAIN(tst_editorboundary)
#include "tst_editorboundary.moc"
