/*
 * Checks that the control's mirror of its page stays the page. Edits made on the mirror's nodes
 * reach the page through its journal. markStale makes the next read pull the page back in, and
 * nodes that stayed keep their objects. Most tests load a marked page into one shown control
 * shared by the whole run, where | marks the caret and [ ] the selection, then compare the
 * mirror's innerHTML with the page's body. Other tests hand the mirror notices and pulls directly,
 * or check how the selection and text ranges read and change the page.
 */
#include "support/EditPage.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditBridge.h"
#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QtTest>

// The control's mirror of its page: pulls, pushes, the selection and text ranges.
class tst_HtmlEditMirror : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void roundTrip();
    void pullKeepsNodes();
    void pullKeepsTextAsItIs();
    void pullFollowsPageChanges_data();
    void pullFollowsPageChanges();
    void untakenOffersArePulledAgain_data();
    void untakenOffersArePulledAgain();
    void offerAgainstOlderMirrorIsNotTaken();
    void pullSendsOnlyWhatChanged();
    void staleJournalIsRefused();
    void staleJournalInPassIsRerun();
    void changesReachPageBeforeCommands();
    void selectionChangeRaisesDisplayChanged();

    void selectionType_data();
    void selectionType();
    void controlRange();
    void emptySelection();

    void rangeText_data();
    void rangeText();
    void rangeParentElement_data();
    void rangeParentElement();
    void rangeMove();
    void rangeSetText();
    void rangeHtmlText();
    void rangePasteHtml_data();
    void rangePasteHtml();
    void rangeSelectElementText();

private:
    // Made once in initTestCase and freed in cleanupTestCase. Every test but
    // offerAgainstOlderMirrorIsNotTaken loads its own page into it first, so no test rests on an
    // earlier one's page.
    std::unique_ptr<EditPage::Control> control;

    // The page the change rows work on; its strong element.
    HtmlNode *loadChangesPage();
    // The strong element, while the page holds it, is still the mirror's node.
    void checkStrongKept(HtmlNode *strong);
    // Context object of the displayChanged connection in staleJournalInPassIsRerun. Freeing it in
    // cleanup ends that connection, so the lambda and the locals it holds by reference never run
    // in a later test.
    std::unique_ptr<QObject> receiver;
};

void tst_HtmlEditMirror::initTestCase()
{
    control = EditPage::shownControl();
}

void tst_HtmlEditMirror::cleanupTestCase()
{
    control.reset();
}

void tst_HtmlEditMirror::cleanup()
{
    receiver.reset();
}

void tst_HtmlEditMirror::roundTrip()
{
    EditPage::load(*control, QStringLiteral("<p>one</p><p title=\"x\">two</p>"));
    HtmlDocument &document = control->document();
    HtmlNode *body = document.body();
    QVERIFY(body);
    QCOMPARE(body->childCount(), 2);
    QCOMPARE(body->childAt(1)->getAttribute(QStringLiteral("title")), QStringLiteral("x"));

    // Three kinds of edit on the mirror at once: an added subtree, an attribute set by its
    // property name className (which the page writes as class), and a removal.
    HtmlNode *added = document.createElement(QStringLiteral("p"));
    added->appendChild(document.createTextNode(QStringLiteral("three")));
    body->appendChild(added);
    body->childAt(0)->setAttribute(QStringLiteral("className"), QStringLiteral("print"));
    body->childAt(1)->removeNode(true);
    // Taken before the journal is sent, so the later pull is compared with what the mirror held
    // right after the edits.
    const QString expected = document.html();
    // The journal empties once the edits have gone to the page; the page body is read only after
    // that.
    WAIT_VERIFY(document.journal().isEmpty(), TestSupport::WaitLimit);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p class=\"print\">one</p><p>three</p>"));

    // Marks the mirror out of date, so the next read pulls the page; the appended paragraph must
    // come back as the same object.
    document.markStale();
    QCOMPARE(control->document().html(), expected);
    QCOMPARE(control->document().body()->lastChild(), added);
}

void tst_HtmlEditMirror::pullKeepsNodes()
{
    EditPage::load(*control, QStringLiteral("<p>one</p><p>two</p>"));
    HtmlNode *second = control->document().body()->childAt(1);
    // Changed in the page alone: an hr goes in before both paragraphs, so the second one moves
    // from index 1 to 2 and must keep its object through the pull.
    EditPage::evaluate(*control, QStringLiteral("document.body.insertBefore(document.createElement('hr'), document.body.firstChild)"));
    control->document().markStale();
    QCOMPARE(control->document().body()->childAt(2), second);
    QCOMPARE(control->document().body()->firstChild()->tagName(), QStringLiteral("HR"));
}

void tst_HtmlEditMirror::pullKeepsTextAsItIs()
{
    // The title is single-quoted in the page, so its double quotes stay literal, and each doubled
    // backslash in the C++ literal is one backslash in the page. The text holds an entity-escaped
    // <"y">, é, U+2028 and a comment node, and the pull must bring each back unchanged.
    EditPage::load(*control, QStringLiteral("<p title='say \"hi\" \\ now'>x &lt;\"y\"&gt; \\ \u00e9\u2028<!-- note --></p>"));
    HtmlNode *paragraph = control->document().body()->firstChild();
    QCOMPARE(paragraph->getAttribute(QStringLiteral("title")), QStringLiteral("say \"hi\" \\ now"));
    QCOMPARE(paragraph->firstChild()->nodeValue(), QStringLiteral("x <\"y\"> \\ \u00e9\u2028"));
    QCOMPARE(paragraph->lastChild()->nodeType(), HtmlNode::Comment);
    // Serialising the pulled mirror must give the page's own markup, character for character.
    QCOMPARE(control->document().body()->innerHTML(), EditPage::body(*control));
}

void tst_HtmlEditMirror::pullFollowsPageChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("later");

    // An empty later is skipped by the loop, so those rows run their change alone.
    const QString none;
    QTest::newRow("text") << "document.body.firstChild.firstChild.data += 'x'" << none;
    QTest::newRow("attributes") << "document.body.firstChild.setAttribute('title', 't');"
                                   " document.body.lastChild.removeAttribute('class')"
                                << none;
    QTest::newRow("comment") << "document.body.lastChild.lastChild.data = 'note'" << none;
    QTest::newRow("moved") << "document.body.appendChild(document.body.firstChild)" << none;
    QTest::newRow("split text") << "document.body.firstChild.firstChild.splitText(1)" << none;
    // The div holds a fresh em and the first paragraph moved into it, so the pull takes a new
    // subtree with a node the mirror already has inside it.
    QTest::newRow("new subtree holding a node the mirror has")
        << "const d = document.createElement('div'); d.innerHTML = '<em>new</em>';"
           " d.appendChild(document.body.firstChild); document.body.appendChild(d)"
        << none;
    QTest::newRow("replaced") << "document.body.innerHTML = '<h1>T</h1><p>new</p>'" << none;
    QTest::newRow("emptied") << "document.body.textContent = ''" << none;
    // Taken out, changed while out of the page (where changes go unseen), put back.
    QTest::newRow("changed while out")
        << "window.out = document.body.firstChild; window.out.remove()"
        << "window.out.firstChild.data = 'changed'; window.out.setAttribute('title', 'back');"
           " window.out.appendChild(document.createElement('br')); document.body.appendChild(window.out)";
    // Moves the text "two " out of the removed paragraph into the body, then drops the strong, by
    // then that paragraph's first child. The strong is gone from the page, so checkStrongKept
    // checks nothing.
    QTest::newRow("child moved out of a node taken out")
        << "window.out = document.body.lastChild; window.out.remove()"
        << "document.body.appendChild(window.out.firstChild); window.out.firstChild.remove()";
}

// After every change of the page, the mirror is the page again, and nodes
// that stayed keep their objects.
void tst_HtmlEditMirror::pullFollowsPageChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, later);
    HtmlNode *strong = loadChangesPage();
    // Each script runs and is pulled in turn, so the later script of a two-step row works on a
    // page the mirror has already taken in.
    for (const QString &script : {change, later}) {
        if (script.isEmpty())
            continue;
        // Wrapped in a function call so declarations such as const d stay local to that call.
        EditPage::evaluate(*control, QStringLiteral("(function () { %1; })()").arg(script));
        control->document().markStale();
        QCOMPARE(control->document().body()->innerHTML(), EditPage::body(*control));
    }
    checkStrongKept(strong);
}

HtmlNode *tst_HtmlEditMirror::loadChangesPage()
{
    // The strong is childAt(1) of the last paragraph: index 0 is the text "two ", index 2 the
    // comment.
    EditPage::load(*control, QStringLiteral("<p>one</p><p class=\"c\">two <strong>2</strong><!--x--></p>"));
    return control->document().body()->lastChild()->childAt(1);
}

void tst_HtmlEditMirror::checkStrongKept(HtmlNode *strong)
{
    // Yields the text false when the page body has no strong, since false && x is false; otherwise
    // it yields the strong's outerHTML.
    const QString pageStrong = EditPage::evaluate(*control, QStringLiteral("String(document.body.contains(document.querySelector('strong'))"
                                                            " && document.querySelector('strong').outerHTML)"));
    // Rows that take the strong out of the page (replaced, emptied, the last one) leave nothing to
    // keep.
    if (pageStrong != QLatin1String("false")) {
        QVERIFY(control->document().body()->contains(strong));
        QCOMPARE(strong->outerHTML(), pageStrong);
    }
}

void tst_HtmlEditMirror::untakenOffersArePulledAgain_data()
{
    // Same rows, so every page change is also checked with its notices held back.
    pullFollowsPageChanges_data();
}

// The page's notices offer what changed, and the page counts it as sent.
// Notices the mirror never took (here held back): the next read still
// brings every change, and nodes that stayed keep their objects.
void tst_HtmlEditMirror::untakenOffersArePulledAgain()
{
    QFETCH(QString, change);
    QFETCH(QString, later);
    HtmlNode *strong = loadChangesPage();
    {
        // Blocks the bridge's signals while the scripts run, so the page's notices of these
        // changes never reach the mirror.
        const QSignalBlocker held(control->findChild<HtmlEditBridge *>());
        for (const QString &script : {change, later}) {
            if (!script.isEmpty())
                EditPage::evaluate(*control, QStringLiteral("(function () { %1; })()").arg(script));
        }
        // The notices went out before this answer.
        EditPage::evaluate(*control, QStringLiteral("0"));
    }
    // The blocker is gone by now; this read must still bring in every change.
    control->document().markStale();
    QCOMPARE(control->document().body()->innerHTML(), EditPage::body(*control));
    checkStrongKept(strong);
}

// A notice offering the page as it followed from an older mirror version
// than the mirror's own does not fit the mirror: the mirror stays the page.
void tst_HtmlEditMirror::offerAgainstOlderMirrorIsNotTaken()
{
    // A control of its own, so the made-up notice below leaves the shared one alone; it is freed
    // when the test returns.
    const std::unique_ptr<EditPage::Control> own = EditPage::shownControl();
    EditPage::load(*own, QStringLiteral("<p>one</p>"));
    HtmlDocument &document = own->document();
    const qint64 version = document.version();
    // The offer is the snapshot of a different document. It claims the next version but follows
    // from base version - 1, older than the mirror's: with version 7 it says version 8 from base
    // 6.
    QJsonObject offer = HtmlDocument(QStringLiteral("<p>not the page</p>")).snapshot();
    offer.insert(QStringLiteral("version"), version + 1);
    offer.insert(QStringLiteral("base"), version - 1);
    offer.insert(QStringLiteral("selVersion"), 0);
    // Counts the passes, so the test waits until the notice has been handled before reading the
    // mirror.
    QSignalSpy passes(own.get(), &HtmlEditControl::passTimed);
    // Delivers the notice through the bridge as if the page had sent it: the version as a number
    // and the offer as JSON text.
    own->findChild<HtmlEditBridge *>()->pageChanged(double(version + 1), 0, QString::fromUtf8(QJsonDocument(offer).toJson()));
    WAIT_VERIFY(!passes.isEmpty(), TestSupport::WaitLimit);
    // Still the loaded page, not the offer's paragraph.
    QCOMPARE(document.body()->innerHTML(), QStringLiteral("<p>one</p>"));
}

// A pull of a mirror in step with the page carries only the changed node.
void tst_HtmlEditMirror::pullSendsOnlyWhatChanged()
{
    EditPage::load(*control, QStringLiteral("<p>one</p><p>two</p>"));
    HtmlNode *text = control->document().body()->lastChild()->firstChild();
    // The mirror's version before the page changes; the pull below asks for what changed since
    // then.
    const qint64 version = control->document().version();
    EditPage::evaluate(*control, QStringLiteral("document.body.lastChild.firstChild.data = 'TWO'"));
    const QJsonObject reply = QJsonDocument::fromJson(
        EditPage::evaluate(*control, QStringLiteral("vellumorEdit.pull(%1, false, 0, [])").arg(version)).toUtf8()).object();
    // No root: the reply lists changes since that version, here one entry with the text node's id
    // and its new text.
    QVERIFY(!reply.contains(QLatin1String("root")));
    QCOMPARE(reply.value(QLatin1String("since")).toInteger(), version);
    const QJsonArray expected{QJsonObject{{QStringLiteral("id"), text->id()}, {QStringLiteral("text"), QStringLiteral("TWO")}}};
    QCOMPARE(reply.value(QLatin1String("changes")).toArray(), expected);
    // That pull went past the mirror: it gets the whole page next.
    control->document().markStale();
    QCOMPARE(control->document().body()->innerHTML(), QStringLiteral("<p>one</p><p>TWO</p>"));
    // The whole-page pull still gives back the same text node object.
    QCOMPARE(control->document().body()->lastChild()->firstChild(), text);
}

// The mirror sets a title, but before its journal goes out the page gains an hr. The journal no
// longer fits the page and is refused with a warning, so neither side keeps the title and the
// mirror ends as the page.
void tst_HtmlEditMirror::staleJournalIsRefused()
{
    EditPage::load(*control, QStringLiteral("<p>one</p>"));
    HtmlDocument &document = control->document();
    // Must be set before the warning; the test also fails if no warning matching refused is
    // logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    document.body()->firstChild()->setAttribute(QStringLiteral("title"), QStringLiteral("mine"));
    EditPage::evaluate(*control, QStringLiteral("document.body.appendChild(document.createElement('hr'))"));
    // An empty journal here means the refused edit was dropped, not left waiting.
    WAIT_VERIFY(document.journal().isEmpty(), TestSupport::WaitLimit);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p>one</p><hr>"));
    QCOMPARE(control->document().html(), QStringLiteral("<html><head></head><body><p>one</p><hr></body></html>"));
}

// The first displayChanged handler changes the page and then edits the mirror inside the pass, so
// that edit meets a page newer than the mirror. The pass runs again: the second run sees the hr as
// last child, and the edit reaches the page then.
void tst_HtmlEditMirror::staleJournalInPassIsRerun()
{
    EditPage::load(*control, QStringLiteral("<p>one|</p>"));
    // Waits out the load's own work so the runs counted come from the collapse below.
    WAIT_VERIFY(!control->isBusy(), TestSupport::WaitLimit);
    receiver = std::make_unique<QObject>();
    int runs = 0;
    QStringList seen;
    connect(control.get(), &HtmlEditControl::displayChanged, receiver.get(), [&] {
        ++runs;
        HtmlNode *body = control->document().body();
        seen.append(body->lastChild()->tagName());
        // Only the first run changes the page; later runs only set className, so the reruns come
        // to an end.
        if (runs == 1)
            EditPage::evaluate(*control, QStringLiteral("document.body.appendChild(document.createElement('hr'))"));
        body->firstChild()->setAttribute(QStringLiteral("className"), QStringLiteral("done"));
    });
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild, 0)"));
    WAIT_VERIFY(runs >= 2, TestSupport::WaitLimit);
    // Only the first two runs are checked; further runs may follow.
    QCOMPARE(seen.mid(0, 2), QStringList({QStringLiteral("P"), QStringLiteral("HR")}));
    WAIT_COMPARE(EditPage::body(*control), QStringLiteral("<p class=\"done\">one</p><hr>"), TestSupport::WaitLimit);
}

// The title set on the mirror must be in the page before Bold runs, so the result shows both the
// title and the strong.
void tst_HtmlEditMirror::changesReachPageBeforeCommands()
{
    EditPage::load(*control, QStringLiteral("<p>[one]</p>"));
    HtmlNode *paragraph = control->document().body()->firstChild();
    paragraph->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    control->execCommand(HtmlEditCommand::Bold);
    QCOMPARE(EditPage::body(*control), QStringLiteral("<p title=\"t\"><strong>one</strong></p>"));
}

void tst_HtmlEditMirror::selectionChangeRaisesDisplayChanged()
{
    EditPage::load(*control, QStringLiteral("<p>one|</p>"));
    WAIT_VERIFY(!control->isBusy(), TestSupport::WaitLimit);
    QSignalSpy spy(control.get(), &HtmlEditControl::displayChanged);
    // A display change left from the load must turn up, at once or within the limit. Clearing
    // after it leaves the spy counting only what the collapse raises.
    QVERIFY(spy.isEmpty() || spy.wait(TestSupport::WaitLimit));
    spy.clear();
    EditPage::evaluate(*control, QStringLiteral("getSelection().collapse(document.body.firstChild.firstChild, 1)"));
    WAIT_VERIFY(!spy.isEmpty(), TestSupport::WaitLimit);
    // Offset 1: the caret the collapse put after the o.
    QCOMPARE(control->selection().createRange().start().offset, 1);
}

void tst_HtmlEditMirror::selectionType_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("type");
    // A caret reads as None, like no selection; only whether createRange is null tells the two
    // apart.
    QTest::newRow("caret") << "<p>a|b</p>" << "None";
    QTest::newRow("text") << "<p>[ab]</p>" << "Text";
    QTest::newRow("no selection") << "<p>ab</p>" << "None";
}

void tst_HtmlEditMirror::selectionType()
{
    QFETCH(QString, page);
    QFETCH(QString, type);
    EditPage::load(*control, page);
    QCOMPARE(control->selection().type(), type);
    // The range is null only for a page with neither a caret nor a selection marker.
    QCOMPARE(control->selection().createRange().isNull(), !page.contains(QLatin1Char('|')) && !page.contains(QLatin1Char('[')));
    QVERIFY(control->selection().createControlRange().isNull());
}

void tst_HtmlEditMirror::controlRange()
{
    // Selecting the img node itself makes a Control selection, whose control range has that IMG as
    // its common parent element.
    EditPage::load(*control, QStringLiteral("<p title=\"image\"><img src=\"a.png\"><br><em title=\"image\">c</em></p>"));
    EditPage::evaluate(*control, QStringLiteral("(function () { const r = document.createRange(); r.selectNode(document.images[0]);"
                                 " getSelection().removeAllRanges(); getSelection().addRange(r); })()"));
    HtmlSelection selection = control->selection();
    QCOMPARE(selection.type(), QStringLiteral("Control"));
    HtmlControlRange range = selection.createControlRange();
    QVERIFY(!range.isNull());
    QCOMPARE(range.commonParentElement()->tagName(), QStringLiteral("IMG"));
}

void tst_HtmlEditMirror::emptySelection()
{
    EditPage::load(*control, QStringLiteral("<p>[ab]</p>"));
    control->selection().empty();
    QCOMPARE(control->selection().type(), QStringLiteral("None"));
    QVERIFY(control->selection().createRange().isNull());
}

void tst_HtmlEditMirror::rangeText_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("caret") << "<p>a|b</p>" << "";
    QTest::newRow("in one text") << "<p>a[bc]d</p>" << "bc";
    QTest::newRow("across elements") << "<p>a[b<strong>c</strong>d]e</p>" << "bcd";
    // A paragraph break reads as CR LF in a range's text.
    QTest::newRow("across paragraphs") << "<p>a[b</p><p>c]d</p>" << "b\r\nc";
    QTest::newRow("trailing blank") << "<p>[word ]next</p>" << "word ";
}

void tst_HtmlEditMirror::rangeText()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    EditPage::load(*control, page);
    QCOMPARE(control->selection().createRange().text(), text);
}

void tst_HtmlEditMirror::rangeParentElement_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("tag");
    QTest::newRow("caret in text") << "<p>a|b</p>" << "P";
    QTest::newRow("caret in bold") << "<p>a<strong>b|c</strong></p>" << "STRONG";
    QTest::newRow("selection starting in bold") << "<p>a<strong>b[c</strong>d]</p>" << "STRONG";
    QTest::newRow("caret in cell") << "<p title=\"table\"><table><tbody><tr><td>x|</td></tr></tbody></table></p>" << "TD";
}

// As the selection analysis takes it: the range collapsed to its start.
void tst_HtmlEditMirror::rangeParentElement()
{
    QFETCH(QString, page);
    QFETCH(QString, tag);
    EditPage::load(*control, page);
    HtmlTextRange range = control->selection().createRange();
    // Collapsed to its start, a range that ends outside the strong still has STRONG as parent
    // element.
    range.collapse(true);
    QCOMPARE(range.parentElement()->tagName(), tag);
}

void tst_HtmlEditMirror::rangeMove()
{
    EditPage::load(*control, QStringLiteral("<p>one [two ]three</p><p>four</p>"));
    HtmlTextRange range = control->selection().createRange();
    QCOMPARE(range.moveEnd(-1), -1);
    QCOMPARE(range.text(), QStringLiteral("two"));
    QCOMPARE(range.moveStart(-4), -4);
    QCOMPARE(range.text(), QStringLiteral("one two"));
    // Moves count characters: from after two, 9 takes the six of " three" and the three of "fou".
    // The paragraph break costs no move, yet it reads as CR LF in the text.
    QCOMPARE(range.moveEnd(9), 9);
    QCOMPARE(range.text(), QStringLiteral("one two three\r\nfou"));
    // Each move returns how far it actually went: forward only r is left, so 1; the start is
    // already at the document's start, so 0.
    QCOMPARE(range.moveEnd(100), 1);
    QCOMPARE(range.moveStart(-100), 0);
    // Collapsed to its end, after four, two characters back gives ur.
    range.collapse(false);
    QCOMPARE(range.moveStart(-2), -2);
    QCOMPARE(range.text(), QStringLiteral("ur"));
}

void tst_HtmlEditMirror::rangeSetText()
{
    EditPage::load(*control, QStringLiteral("<p>a[bc]d</p>"));
    HtmlTextRange range = control->selection().createRange();
    // setText replaces the selected text and collapses the range after it, where the page's caret
    // also ends.
    range.setText(QStringLiteral("XYZ"));
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>aXYZ|d</p>"));
    QVERIFY(range.isCollapsed());
    QCOMPARE(range.moveStart(-3), -3);
    QCOMPARE(range.text(), QStringLiteral("XYZ"));
    // select makes the range the page's selection again.
    range.select();
    QCOMPARE(EditPage::marked(*control), QStringLiteral("<p>a[XYZ]d</p>"));
}

void tst_HtmlEditMirror::rangeHtmlText()
{
    EditPage::load(*control, QStringLiteral("<p>a[b<a class=\"anchor\" name=\"anchor1\">cd]e</a></p>"));
    // The range ends inside the anchor: htmlText closes the anchor after cd and keeps its
    // attributes, leaving a and e out.
    QCOMPARE(control->selection().createRange().htmlText(), QStringLiteral("b<a class=\"anchor\" name=\"anchor1\">cd</a>"));
}

void tst_HtmlEditMirror::rangePasteHtml_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("result");
    QTest::newRow("inline at caret") << "<p>ab|cd</p>" << "<a name=\"x\" class=\"anchor\">y</a>"
                                     << "<p>ab<a name=\"x\" class=\"anchor\">y</a>|cd</p>";
    QTest::newRow("over selected text") << "<p>a[bc]d</p>" << "<strong>B</strong>" << "<p>a<strong>B</strong>|d</p>";
    // Pasted paragraphs split the one at the caret; the caret ends after the last pasted
    // paragraph.
    QTest::newRow("paragraphs split the paragraph") << "<p>ab|cd</p>" << "<p>1</p><p>2</p>"
                                                    << "<p>ab</p><p>1</p><p>2|</p><p>cd</p>";
    QTest::newRow("paragraph at paragraph end") << "<p>ab|</p>" << "<p>new</p>" << "<p>ab</p><p>new|</p>";
    // One that pairs with its translations stays whole: the first pasted
    // paragraph joins its text at the caret, the rest follows it.
    QTest::newRow("paragraph inside a paired one") << "<p transid=\"3trans\">ab|cd</p>" << "<p>1</p>"
                                                   << "<p transid=\"3trans\">ab1|cd</p>";
    QTest::newRow("paragraphs inside a paired one") << "<p transid=\"3trans\">ab|cd</p>" << "<p>1</p><p>2</p>"
                                                    << "<p transid=\"3trans\">ab1cd</p><p>2|</p>";
    QTest::newRow("paragraphs at a paired one's end") << "<p transid=\"3trans\">ab|</p>" << "<p>1</p><p>2</p>"
                                                      << "<p transid=\"3trans\">ab</p><p>1</p><p>2|</p>";
    // The pasted empty paragraph after the table paragraph takes the caret.
    QTest::newRow("table paragraph") << "<p>|</p>"
                                     << "<p title=\"table\"><table><tbody><tr><td></td></tr></tbody></table>"
                                        "<em title=\"table\">t</em></p><p></p>"
                                     << "<p title=\"table\"><table><tbody><tr><td></td></tr></tbody></table>"
                                        "<em title=\"table\">t</em></p><p>|</p>";
    QTest::newRow("text in a list item") << "<ul><li>a|</li></ul>" << "b c" << "<ul><li>ab c|</li></ul>";
    // Items become items of the list or note they land in, of its kind;
    // other blocks keep a blank between their texts.
    QTest::newRow("list inside an item's word") << "<ul><li>a|b</li></ul>" << "<ol><li>1</li><li>2</li></ol>"
                                                << "<ul><li>a</li><li>1</li><li>2|</li><li>b</li></ul>";
    QTest::newRow("list into a note's item") << "<dl><dd>a|b</dd></dl>" << "<ul><li>1</li><li>2</li></ul>"
                                             << "<dl><dd>a</dd><dd>1</dd><dd>2|</dd><dd>b</dd></dl>";
    QTest::newRow("paragraphs into an item") << "<ul><li>a|</li></ul>" << "<p>1</p><p>2</p>"
                                             << "<ul><li>a<p>1</p> <p>2|</p></li></ul>";
}

void tst_HtmlEditMirror::rangePasteHtml()
{
    QFETCH(QString, page);
    QFETCH(QString, html);
    QFETCH(QString, result);
    EditPage::load(*control, page);
    // The range is made from the current selection, and the HTML goes in its place.
    control->selection().createRange().pasteHTML(html);
    QCOMPARE(EditPage::marked(*control), result);
    // Then the mirror, pulled afresh, must match the page.
    control->document().markStale();
    QCOMPARE(control->document().body()->innerHTML(), EditPage::body(*control));
}

void tst_HtmlEditMirror::rangeSelectElementText()
{
    EditPage::load(*control, QStringLiteral("<p>a|</p><p>b<strong>c</strong></p>"));
    HtmlTextRange range = control->selection().createRange();
    // Spans the text of the second paragraph, the strong's c included; select then makes it a Text
    // selection.
    range.moveToElementText(control->document().body()->childAt(1));
    QCOMPARE(range.text(), QStringLiteral("bc"));
    range.select();
    QCOMPARE(control->selection().type(), QStringLiteral("Text"));
    QCOMPARE(control->selection().createRange().text(), QStringLiteral("bc"));
}

QTEST_MAIN(tst_HtmlEditMirror)
#include "tst_htmleditmirror.moc"
