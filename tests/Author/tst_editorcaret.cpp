#include "common/TestSupport.h"
#include "editor/cXMLDoc.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "support/EditorPage.h"
#include "support/ElementDialogs.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QStandardPaths>
#include <QtTest>

namespace {

// What a topic's main language holds as the chapter file stores it.
QString english(const QString &topic)
{
    const int start = topic.indexOf(QStringLiteral("<onelang lang=\"en\">"));
    return topic.mid(start, topic.indexOf(QStringLiteral("</onelang>"), start) - start);
}

// The page's blocks as the writer reads them: each with its text.
QString shownBlocks(author::frmMain &window)
{
    return EditorPage::evaluate(window, QStringLiteral(
        "Array.from(document.body.querySelectorAll('h1, p, li, dd, td, em')).filter(block => block.textContent.trim())"
        ".map(block => block.tagName + ':' + Array.from(block.childNodes).filter(node => !['P', 'UL', 'OL', 'DL', 'TABLE', 'EM']"
        ".includes(node.tagName)).map(node => node.textContent).join('').trim()).join('|')"));
}

} // namespace

// Element commands act where the caret is and leave it where typing goes
// on; a whole paragraph selected counts as that paragraph; a clipboard of
// HTML alone pastes its text. Each row is given with real keys and ends in a
// saved topic that holds what the page shows.
class tst_editorcaret : public QObject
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
    }

    // Return at the end of a paragraph, an element command, typing: the
    // element stands where the new paragraph was, between the untouched
    // blocks, and holds what was typed.
    void commandInTheParagraphReturnMade_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        const QString before = QStringLiteral("such as the answers to frequently asked questions.</p>");
        const QString after = QStringLiteral("<p><title>Conventions</title></p>");
        const QString items = QStringLiteral("'ItemA' Return 'ItemB'");
        QTest::newRow("bullets before a numbered list")
            << "topic4" << "p[transid=\"3trans\"]" << "Bulleted List" << items
            << "Create one account for each of them.</p><list format=\"bullet\"><item>ItemA</item><item>ItemB</item></list>"
               "<list format=\"number\" transid=\"4trans\"><item>On the ";
        QTest::newRow("bullets between paragraphs")
            << "topic13" << "p" << "Bulleted List" << items
            << before + QStringLiteral("<list format=\"bullet\"><item>ItemA</item><item>ItemB</item></list>") + after;
        QTest::newRow("numbers between paragraphs")
            << "topic13" << "p" << "Ordered List" << items
            << before + QStringLiteral("<list format=\"number\"><item>ItemA</item><item>ItemB</item></list>") + after;
        // A numbered list made right before another goes on into it, as
        // the browser joins them.
        QTest::newRow("numbers before a numbered list")
            << "topic4" << "p[transid=\"3trans\"]" << "Ordered List" << items
            << "Create one account for each of them.</p><list format=\"number\" transid=\"4trans\"><item>ItemA</item>"
               "<item>ItemB</item><item>On the ";
        QTest::newRow("note") << "topic13" << "p" << "Note" << "'Noted'" << before + QStringLiteral("<notice><p>Noted</p></notice>") + after;
        QTest::newRow("paragraph header")
            << "topic13" << "p" << "ParaHeader" << "'Head'" << before + QStringLiteral("<p><title>Head</title></p>") + after;
        QTest::newRow("printed output")
            << "topic13" << "p" << "Printed Output" << "'Printed'" << before + QStringLiteral("<p output=\"print\">Printed</p>") + after;
    }
    void commandInTheParagraphReturnMade()
    {
        QFETCH(QString, topic);
        QFETCH(QString, paragraph);
        QFETCH(QString, key);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        author::frmMain &window = m_fixture.window();
        m_fixture.showTopic(topic);
        EditorPage::caretAt(window, paragraph, -1);
        EditorPage::press(window, QStringLiteral("Return"));
        click(key);
        EditorPage::press(window, keys);
        QAction *button = m_fixture.button(QStringLiteral("tlbElements"), key);
        QCOMPARE(button->isChecked(), button->isCheckable());
        savedAsShown(topic, stored);
    }

    // The first minute in a new topic: its title, Return, a list of two items.
    void listInANewTopic()
    {
        author::frmMain &window = m_fixture.window();
        m_fixture.script().choosePopupItem(QStringLiteral("mnuInsertTopic"));
        m_fixture.typeTitle(QStringLiteral("First steps"));
        m_fixture.press(m_fixture.named(QStringLiteral("Reference")), Qt::RightButton);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        const QString topic = window.CurrentTopic.ID();
        EditorPage::caretAt(window, QStringLiteral("h1"), -1);
        EditorPage::press(window, QStringLiteral("Return 'Before' Return"));
        click(QStringLiteral("Bulleted List"));
        EditorPage::press(window, QStringLiteral("'ItemA' Return 'ItemB'"));
        savedAsShown(topic,
                     QStringLiteral("<onelang lang=\"en\"><p>Before</p><list format=\"bullet\"><item>ItemA</item><item>ItemB</item>"
                                    "</list>"));
    }

    // Table, dialog confirmed: what is typed next goes into its first cell.
    void typingAfterTableGoesIntoItsFirstCell_data()
    {
        QTest::addColumn<bool>("afterReturn");
        QTest::newRow("at the end of a paragraph") << false;
        QTest::newRow("in the paragraph Return made") << true;
    }
    void typingAfterTableGoesIntoItsFirstCell()
    {
        QFETCH(bool, afterReturn);
        author::frmMain &window = m_fixture.window();
        m_fixture.showTopic(QStringLiteral("topic13"));
        EditorPage::caretAt(window, QStringLiteral("p"), -1);
        if (afterReturn)
            EditorPage::press(window, QStringLiteral("Return"));
        QString shown;
        m_fixture.script().onForm(ElementDialogs::answer(shown, QStringLiteral("table 2|2|1|1|Cap")));
        click(QStringLiteral("Table"));
        QCOMPARE(shown, QStringLiteral("table"));
        EditorPage::press(window, QStringLiteral("'Cell'"));
        // The caret is in the header row.
        QVERIFY(m_fixture.button(QStringLiteral("tlbAlign"), QStringLiteral("Delete Row"))->isEnabled());
        QVERIFY(!m_fixture.button(QStringLiteral("tlbAlign"), QStringLiteral("Insert Row"))->isEnabled());
        savedAsShown(QStringLiteral("topic13"),
                     QStringLiteral("frequently asked questions.</p><table border=\"all\" colnumber=\"2\"><header><cell>Cell</cell>"
                                    "<cell></cell></header><row><cell></cell><cell></cell></row><col width=\"2*\"></col>"
                                    "<col width=\"2*\"></col><title>Cap</title></table><p><title>Conventions</title></p>"));
    }

    // A paragraph selected whole, however the selection ends, is one block:
    // Paragraph Header is on as for a caret in it, and makes its header.
    void wholeParagraphIsOneBlock_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("triple click") << "triple";
        QTest::newRow("caret") << "caret";
    }
    void wholeParagraphIsOneBlock()
    {
        QFETCH(QString, gesture);
        author::frmMain &window = m_fixture.window();
        m_fixture.showTopic(QStringLiteral("topic12"));
        const QString paragraph = QStringLiteral("p:nth-of-type(4)");
        if (gesture == QLatin1String("triple"))
            EditorPage::tripleClick(window, paragraph);
        else
            EditorPage::caretAt(window, paragraph, 3);
        QAction *header = m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("ParaHeader"));
        QVERIFY(header->isEnabled());
        QVERIFY(m_fixture.button(QStringLiteral("tlbElements"), QStringLiteral("Paragraph"))->isChecked());
        if (gesture == QLatin1String("caret"))
            return;
        click(QStringLiteral("ParaHeader"));
        savedAsShown(QStringLiteral("topic12"),
                     QStringLiteral("<p><title>Copy the ledger file to a USB stick or to your cloud storage while HomeLedger "
                                    "is closed. To restore it, copy it back.</title></p>"));
    }

    // A clipboard that holds only HTML, from another program: Paste is on
    // and pastes its text as a paste of that text would; an empty
    // clipboard leaves Paste off.
    void clipboardOfHtmlAlone_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("stored");
        // Inside a paragraph that pairs with its translation, the first line
        // joins its text and the rest follows it: the pairing keeps the whole sentence.
        QTest::newRow("two paragraphs") << "<p>First <b>bold</b> line</p><p>Second &amp; last</p>"
                                        << "Every payment, deposit or transfer is a transaction.First bold line Record transactions"
                                           " as they happen, or import them from your bank statement later.</p><p>Second &amp; last</p>";
        // One line stays in the paragraph, as typed text would.
        QTest::newRow("markup as text") << "<span style=\"color: red\">&lt;p&gt; stays</span>"
                                        << "<p transid=\"4trans\">Every payment, deposit or transfer is a transaction.&lt;p&gt; stays"
                                           " Record transactions";
    }
    void clipboardOfHtmlAlone()
    {
        QFETCH(QString, html);
        QFETCH(QString, stored);
        author::frmMain &window = m_fixture.window();
        m_fixture.showTopic(QStringLiteral("topic5"));
        EditorPage::caretAt(window, QStringLiteral("p[transid=\"4trans\"]"), 52);
        QApplication::clipboard()->clear();
        WAIT_VERIFY(!m_fixture.available(QStringLiteral("mnuPaste")), TestSupport::WaitLimit);
        QVERIFY(!m_fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Paste"))->isEnabled());
        auto *data = new QMimeData;
        data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
        WAIT_VERIFY(m_fixture.available(QStringLiteral("mnuPaste")), TestSupport::WaitLimit);
        QVERIFY(m_fixture.button(QStringLiteral("tlbCommon"), QStringLiteral("Paste"))->isEnabled());
        window.dEdit->inputTarget()->setFocus();
        QTest::keyClick(window.dEdit->inputTarget(), Qt::Key_V, Qt::ControlModifier);
        WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
        QCOMPARE(m_fixture.script().messages(), QStringList());
        savedAsShown(QStringLiteral("topic5"), stored);
    }

private:
    // A click on the element toolbar's button, which the page's state has
    // switched on.
    void click(const QString &key)
    {
        QAction *button = m_fixture.button(QStringLiteral("tlbElements"), key);
        QVERIFY2(button->isEnabled(), qPrintable(key));
        m_fixture.window().tlbElements_ButtonClick(button);
        m_fixture.window().dEdit_DisplayChanged();
    }

    QString storedAnywhere(const QString &topic) const
    {
        for (const QString &chapter : QDir(m_fixture.projectFolder()).entryList({QStringLiteral("chapter*.xml")})) {
            const QString stored = m_fixture.storedTopic(chapter, topic);
            if (!stored.isEmpty())
                return stored;
        }
        return {};
    }

    // Nothing was refused; saved, the topic holds the fragment in its main
    // language and, shown again, reads as the page did and converts to what
    // was saved.
    void savedAsShown(const QString &topic, const QString &fragment)
    {
        author::frmMain &window = m_fixture.window();
        QCOMPARE(m_fixture.script().messages(), QStringList());
        QCOMPARE(window.SaveRefusal(), QString());
        const QString page = shownBlocks(window);
        QVERIFY(window.mnuSave_Click());
        QCOMPARE(m_fixture.script().messages(), QStringList());
        const QString stored = english(storedAnywhere(topic));
        QVERIFY2(stored.contains(fragment), qPrintable(stored));
        window.ShowTopic(window.CurrentTopic.TreeNode());
        QCOMPARE(shownBlocks(window), page);
        cXMLDoc converted;
        QCOMPARE(window.ConvertPage(converted), QString());
        QCOMPARE(english(converted.xmlOutput()), stored);
    }

    MainWindowFixture m_fixture;
};

QTEST_MAIN(tst_editorcaret)
#include "tst_editorcaret.moc"
