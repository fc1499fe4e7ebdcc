#include "support/EditPage.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

constexpr int keystrokes = 2000;
constexpr int pasteEvery = 10;
constexpr int paragraphs = 40;
constexpr int waitLimit = 30000;

} // namespace

// The control under a long run of typing and pasting while the program's
// handlers read and change the page on every display-changed pass, and code
// reads and changes it between passes: nothing typed or pasted is lost or
// out of order, the caret stays where the typing goes, the mirror comes back
// to the page every time, and no call to the page goes unanswered.
class tst_HtmlEditStress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void typingAndPasting();
    void undoRedoFreesReplacedNodes();

private:
    QString typed() const;
    QString mirrorBody();
    void waitUntil(const std::function<bool()> &done);
    void handlePass();

    std::unique_ptr<EditPage::Control> control;
    QString expected;
    int passes = 0;
    int sentInPass = 0;
    int nextLetter = 0;
};

void tst_HtmlEditStress::initTestCase()
{
    control = EditPage::shownControl();
}

void tst_HtmlEditStress::init()
{
    // A stalled page or a refused change is reported as a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

QString tst_HtmlEditStress::typed() const
{
    return EditPage::evaluate(*control, QStringLiteral("document.getElementById('typing').textContent"));
}

QString tst_HtmlEditStress::mirrorBody()
{
    control->document().markStale();
    return control->document().body()->innerHTML();
}

// The page takes its time: keys sent are still on their way to it. The
// caller compares what it waited for, so a timeout fails with the values.
void tst_HtmlEditStress::waitUntil(const std::function<bool()> &done)
{
    static_cast<void>(QTest::qWaitFor(done, waitLimit));
}

// What the program does on each pass: reads the selection and some of the
// page, now and then changes other paragraphs, adds one at the end, or has
// the user type a key while the pass holds the input.
void tst_HtmlEditStress::handlePass()
{
    ++passes;
    HtmlDocument &document = control->document();
    HtmlNode *body = document.body();
    HtmlTextRange caret = control->selection().createRange();
    QVERIFY(!caret.isNull());
    caret.collapse(true);
    QCOMPARE(caret.parentElement()->getAttribute(QStringLiteral("id")), QStringLiteral("typing"));
    QVERIFY(body->childCount() >= paragraphs);
    HtmlNode *other = body->childAt(passes % (paragraphs / 2));
    if (passes % 5 == 0)
        other->setAttribute(QStringLiteral("title"), QString::number(passes));
    if (passes % 17 == 0) {
        HtmlNode *added = document.createElement(QStringLiteral("p"));
        added->appendChild(document.createTextNode(QStringLiteral("added %1").arg(passes)));
        body->appendChild(added);
    }
    if (passes % 13 == 0 && sentInPass < keystrokes / 20) {
        ++sentInPass;
        const QChar letter(u'a' + nextLetter++ % 26);
        expected += letter;
        QTest::keyClick(control->inputTarget(), letter.toLatin1());
    }
}

void tst_HtmlEditStress::typingAndPasting()
{
    QString page;
    for (int index = 0; index < paragraphs; ++index) {
        page += index == paragraphs / 2 ? QStringLiteral("<p id=\"typing\">start|</p>")
                                        : QStringLiteral("<p class=\"c\">Paragraph %1 with <strong>bold</strong> text.</p>").arg(index);
    }
    EditPage::load(*control, page);
    EditPage::focus(*control);
    expected = QStringLiteral("start");
    connect(control.get(), &HtmlEditControl::displayChanged, this, &tst_HtmlEditStress::handlePass);

    for (int index = 1; index <= keystrokes; ++index) {
        const QChar letter(u'a' + nextLetter++ % 26);
        expected += letter;
        QTest::keyClick(control->inputTarget(), letter.toLatin1());
        QCoreApplication::processEvents();
        if (index % 3 == 0)
            QVERIFY(control->document().body()->childCount() >= paragraphs);
        if (index % 7 == 0)
            control->document().markStale();
        if (index % pasteEvery != 0)
            continue;
        // A paste goes in at the caret: the keys before it have to be in,
        // and the keys after it go in after it.
        waitUntil([&] { return typed() == expected; });
        QCOMPARE(typed(), expected);
        const QString marker = QStringLiteral("#%1;").arg(index / pasteEvery);
        QApplication::clipboard()->setText(marker);
        expected += marker;
        EditPage::paste(*control);
        waitUntil([&] { return typed() == expected; });
        QCOMPARE(typed(), expected);
        // After the paste, or after a key a pass typed while it waited.
        QVERIFY2(EditPage::marked(*control).contains(expected.right(marker.size()) + u'|'), qPrintable(EditPage::marked(*control)));
        waitUntil([&] { return mirrorBody() == EditPage::body(*control); });
        QCOMPARE(mirrorBody(), EditPage::body(*control));
        // Code changes the page between passes.
        control->document().body()->childAt(paragraphs - 1)->setAttribute(QStringLiteral("title"), marker);
        waitUntil([&] { return control->document().journal().isEmpty(); });
    }
    waitUntil([&] { return typed() == expected; });
    QCOMPARE(typed(), expected);
    waitUntil([&] { return mirrorBody() == EditPage::body(*control); });
    QCOMPARE(mirrorBody(), EditPage::body(*control));
    QVERIFY(EditPage::marked(*control).contains(expected.right(5) + u'|'));
    QCOMPARE(control->document().body()->childAt(paragraphs - 1)->getAttribute(QStringLiteral("title")),
             QStringLiteral("#%1;").arg(keystrokes / pasteEvery));
    QVERIFY(sentInPass > 0);
}

namespace {

int nodesBelow(const HtmlNode *node)
{
    int count = 1;
    for (const HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
        count += nodesBelow(child);
    return count;
}

} // namespace

// Each undo and redo gives the page a whole new set of nodes; the mirror lets
// go of the old ones, so a long run does not keep every page it went through.
void tst_HtmlEditStress::undoRedoFreesReplacedNodes()
{
    disconnect(control.get(), &HtmlEditControl::displayChanged, this, nullptr);
    QString page;
    for (int index = 0; index < 300; ++index)
        page += QStringLiteral("<p>Paragraph %1</p>").arg(index);
    EditPage::load(*control, page + QStringLiteral("<p>la|st</p>"));
    control->selection().createRange().setText(QStringLiteral("x"));
    QSignalSpy passes(control.get(), &HtmlEditControl::passTimed);
    for (int cycle = 0; cycle < 500; ++cycle) {
        for (const int command : {HtmlEditCommand::Undo, HtmlEditCommand::Redo}) {
            const qsizetype before = passes.count();
            control->execCommand(command);
            waitUntil([&] { return passes.count() > before; });
        }
    }
    HtmlDocument &document = control->document();
    QCOMPARE(document.body()->lastChild()->innerText(), QStringLiteral("laxst"));
    QVERIFY2(document.nodeCount() <= nodesBelow(document.documentNode()) + 50,
             qPrintable(QString::number(document.nodeCount())));
}

QTEST_MAIN(tst_HtmlEditStress)
#include "tst_htmleditstress.moc"
