/*
 * Test helpers that drive the Author window's HTML editor page. They load a body and set a
 * selection from marks in it, run scripts in the page and wait for their answers, fake drags and
 * drops with DataTransfer events, and press keys or triple-click through Qt events sent to the
 * editor's input target. run is the shared path: if the page gives no answer within
 * TestSupport::WaitLimit, it fails the test and returns an empty QVariant. Where the page or the
 * selection is changed from outside, the helpers call markStale on the document and then
 * dEdit_DisplayChanged, as the window would after a change of display.
 */
#include "support/EditorPage.h"

#include "Author/frmMain.h"
#include "common/PageAnswer.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>

namespace EditorPage {

namespace {

// Depth-first in document order, so the first text node holding the mark wins.
HtmlNode *textWith(HtmlNode *node, QChar mark)
{
    if (node->nodeType() == HtmlNode::Text && node->nodeValue().contains(mark))
        return node;
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (HtmlNode *found = textWith(child, mark))
            return found;
    }
    return nullptr;
}

// Takes the mark out of its text node; the point where it stood.
HtmlTextRange::Point takeMark(HtmlDocument &page, QChar mark)
{
    // Only the first mark in the body is taken. Without one, the Point has a null node.
    HtmlNode *text = textWith(page.body(), mark);
    if (!text)
        return {};
    const int offset = text->nodeValue().indexOf(mark);
    // After the removal, offset points at the character that followed the mark.
    text->setNodeValue(text->nodeValue().remove(offset, 1));
    return {text, offset};
}

} // namespace

void showPage(author::frmMain &window, const QString &body)
{
    HtmlEditControl *edit = window.dEdit;
    edit->setBrowseMode(false);
    edit->setDocumentHtml(QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>"));
    edit->waitWhileBusy();
    HtmlDocument &page = edit->document();
    // '[' is taken out before ']' is looked for, so the end offset already counts the shorter
    // text. For example, "a[bc]d" becomes "abcd" with start at 1 and end at 3, which selects "bc".
    HtmlTextRange::Point start = takeMark(page, QLatin1Char('['));
    HtmlTextRange::Point end = takeMark(page, QLatin1Char(']'));
    // Without '[', a '|' caret is tried. A lone ']' has been removed by then and is not used.
    if (!start.node)
        start = end = takeMark(page, QLatin1Char('|'));
    if (start.node)
        HtmlTextRange(edit, start, end).select();
}

void selectObject(author::frmMain &window, HtmlNode *object)
{
    HtmlNode *parent = object->parentNode();
    int index = 0;
    while (parent->childAt(index) != object)
        ++index;
    // The object is selected as the range from its index among its parent's children to the index
    // after it.
    HtmlTextRange(window.dEdit, {parent, index}, {parent, index + 1}).select();
}

QString body(author::frmMain &window)
{
    window.dEdit->selection().type();
    return window.dEdit->document().body()->innerHTML();
}

QString selectedText(author::frmMain &window)
{
    HtmlSelection selection = window.dEdit->selection();
    // Only a "Text" selection gives its text; any other type gives "".
    return selection.type() == QLatin1String("Text") ? selection.createRange().text() : QString();
}

namespace {

QVariant run(author::frmMain &window, const QString &script)
{
    const std::optional<QVariant> answer =
        PageAnswer::of(*window.dEdit->view()->page(), script, TestSupport::WaitLimit);
    // QVERIFY2 returns from the function it is in, so it sits in a lambda. A failure is recorded
    // and run still returns, with an empty QVariant.
    [&answer] { QVERIFY2(answer, "The page did not answer."); }();
    return answer.value_or(QVariant());
}

// The middle of the box the script gives, in the view's coordinates.
QPoint middle(author::frmMain &window, const QString &box)
{
    // The box script must give an object with left, top, width and height. For example, left 10
    // and width 20 give x = 20.
    const QVariantList point =
        run(window, QStringLiteral("(function () { const box = %1; return [box.left + box.width / 2, box.top + box.height / 2]; })()")
                        .arg(box))
            .toList();
    // A missing coordinate reads as 0.
    return QPoint(qRound(point.value(0).toDouble()), qRound(point.value(1).toDouble()));
}

} // namespace

void keys(author::frmMain &window, const QString &script)
{
    run(window, script);
    // The script has to change the document: the wait fails if the editor never reports a change.
    WAIT_VERIFY(window.dEdit->isChanged(), TestSupport::WaitLimit);
    window.dEdit->document().markStale();
}

QPoint centerOf(author::frmMain &window, const QString &selector)
{
    // The element is scrolled into view first, so its client rectangle lies in the visible view.
    return middle(window, QStringLiteral("(function () { const element = document.querySelector('%1');"
                                         " element.scrollIntoView(); return element.getBoundingClientRect(); })()")
                              .arg(selector));
}

QPoint selectionPoint(author::frmMain &window)
{
    window.dEdit->selection().type();
    return middle(window, QStringLiteral("getSelection().getRangeAt(0).getClientRects()[0]"));
}

namespace {

// A script for the point before the character at offset in the text of the
// element the selector finds, as [node, offset].
QString point(const QString &selector, int offset)
{
    // The offset is taken off each text node's length in turn, and an offset equal to a node's
    // length stays at that node's end. With texts "ab" and "cd", offset 2 gives ["ab", 2] and
    // offset 3 gives ["cd", 1]. An offset past the end, or a negative one, gives the end of the
    // last text node.
    return QStringLiteral("(function () { const element = document.querySelector('%1');"
                          " const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);"
                          " let count = %2; let text = walker.nextNode(); let last = text;"
                          " while (text && (count < 0 || count > text.data.length)) {"
                          "   if (count >= 0) count -= text.data.length; last = text; text = walker.nextNode(); }"
                          " if (!text) { text = last; count = last.data.length; }"
                          " return [text, count]; })()")
        .arg(selector)
        .arg(offset);
}

// The drop at the point that the script's function gives as {clientX,
// clientY}: of the selection dragged there, or of the text when given.
// False when the selection was dropped onto itself, which hands nothing over.
bool dropAt(author::frmMain &window, const QString &point, bool ctrl, const QString &text = {})
{
    // The outside text becomes a JavaScript string literal as a one-element JSON array followed by
    // "[0]"; for example, a"b gives ["a\"b"][0]. A null text means the current selection is
    // dragged.
    const QString outside = text.isNull() ? QStringLiteral("null")
        : QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)) + QStringLiteral("[0]");
    // Dragging from outside fires no dragstart or dragend, and counts as handed over. The drop
    // goes to the element at the point. The HTML flavour wraps the text in a red span, so a drop
    // that takes HTML rather than plain text shows it. handed is false only when the caret at the
    // drop point falls inside the dragged range.
    return run(window, QStringLiteral(
        "(function () { const selection = document.getSelection(); const outside = %3 !== null;"
        " const from = outside ? null : selection.anchorNode.parentNode; const dragged = from && selection.getRangeAt(0);"
        " const data = new DataTransfer(); const text = outside ? %3 : selection.toString();"
        " data.setData('text/plain', text); data.setData('text/html', '<span style=\"color: red;\">' + text + '</span>');"
        " const options = {dataTransfer: data, bubbles: true, cancelable: true, ctrlKey: %2};"
        " if (from) from.dispatchEvent(new DragEvent('dragstart', options));"
        " const at = Object.assign((%1)(), options); const caret = document.caretRangeFromPoint(at.clientX, at.clientY);"
        " const handed = !dragged || dragged.collapsed || (!!caret && dragged.comparePoint(caret.startContainer, caret.startOffset) !== 0);"
        " document.elementFromPoint(at.clientX, at.clientY).dispatchEvent(new DragEvent('drop', at));"
        " if (from) from.dispatchEvent(new DragEvent('dragend', options)); return handed; })()")
                              .arg(point, ctrl ? QStringLiteral("true") : QStringLiteral("false"), outside))
        .toBool();
}

// The point on the screen before the character at the text point, or after
// the last one at the text's end; scrolled into view.
QString screenPoint(const QString &textPoint)
{
    // Before a character, the point lies 1 pixel inside its left edge. At the text's end, it lies
    // 1 pixel inside the last character's right edge; for "abc" with offset 3, that is the range 2
    // to 3.
    return QStringLiteral(
        "function () { const [text, offset] = %1; const before = offset < text.data.length;"
        " text.parentNode.scrollIntoView({block: 'center'}); const character = document.createRange();"
        " character.setStart(text, before ? offset : offset - 1); character.setEnd(text, before ? offset + 1 : offset);"
        " const box = character.getBoundingClientRect();"
        " return {clientX: before ? box.left + 1 : box.right - 1, clientY: box.top + box.height / 2}; }")
        .arg(textPoint);
}

QString characterPoint(const QString &selector, int offset)
{
    // A negative offset drops on the middle of the element's box instead of on a character.
    if (offset >= 0)
        return screenPoint(point(selector, offset));
    return QStringLiteral("function () { const box = document.querySelector('%1').getBoundingClientRect();"
                          " return {clientX: box.left + box.width / 2, clientY: box.top + box.height / 2}; }")
        .arg(selector);
}

} // namespace

void drag(author::frmMain &window, const QString &selector, int offset, bool ctrl)
{
    dropAt(window, characterPoint(selector, offset), ctrl);
}

void dropFromOutside(author::frmMain &window, const QString &selector, int offset, const QString &text)
{
    dropAt(window, characterPoint(selector, offset), false, text);
}

bool dragToText(author::frmMain &window, int index, int offset, bool ctrl)
{
    // The counter drops only on non-empty text nodes, so index counts text nodes that have
    // characters. Index 0 passes over empty ones up to the first text with characters, and offset
    // is taken within that node.
    return dropAt(window, screenPoint(QStringLiteral(
        "(function () { const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT); let text = null;"
        " for (let count = %1; count >= 0; count -= text.data.length ? 1 : 0) text = walker.nextNode();"
        " return [text, %2]; })()").arg(index).arg(offset)),
           ctrl);
}

namespace {

void focus(author::frmMain &window)
{
    QWidget *target = window.dEdit->inputTarget();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    target->setFocus();
    WAIT_VERIFY(target->hasFocus(), TestSupport::WaitLimit);
    // Both Qt focus and the page's own document focus must hold before keys are sent.
    WAIT_COMPARE(run(window, QStringLiteral("String(document.hasFocus())")).toString(), QStringLiteral("true"), TestSupport::WaitLimit);
}

// The keys the page has seen released, modifiers left out; counted afresh
// on every page written.
int keysUp(author::frmMain &window)
{
    // The counter is kept per body in a WeakMap, so a page written afresh starts at 0 and gets its
    // own capturing listener once. Modifiers are not counted, so Ctrl+X counts as one key.
    return run(window, QStringLiteral(
        "(function () { window.keysUp = window.keysUp || new WeakMap();"
        " if (!keysUp.has(document.body)) { keysUp.set(document.body, 0); const body = document.body;"
        "   document.addEventListener('keyup', event => { if (!['Shift', 'Control', 'Alt', 'Meta'].includes(event.key))"
        "     keysUp.set(body, keysUp.get(body) + 1); }, true); }"
        " return String(keysUp.get(document.body)); })()")).toInt();
}

// Once the page has taken the key, its display-changed pass runs, and the
// program has checked what the key made.
void click(author::frmMain &window, Qt::Key key, Qt::KeyboardModifiers modifiers, QChar typed = {})
{
    const int before = keysUp(window);
    if (typed.isNull())
        QTest::keyClick(window.dEdit->inputTarget(), key, modifiers);
    else
        QTest::keyClick(window.dEdit->inputTarget(), typed.toLatin1());
    // Waits until exactly one more key release has reached the page before the display pass is
    // run.
    WAIT_COMPARE(keysUp(window), before + 1, TestSupport::WaitLimit);
    window.dEdit->document().markStale();
    window.dEdit_DisplayChanged();
    // Every key the window had to check must have been dealt with by the display pass.
    QCOMPARE(window.dEdit->keysToCheck(), 0);
}

} // namespace

void press(author::frmMain &window, const QString &keys)
{
    static const QHash<QString, Qt::Key> named{
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},   {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},       {QStringLiteral("X"), Qt::Key_X},
        {QStringLiteral("V"), Qt::Key_V},           {QStringLiteral("Z"), Qt::Key_Z},
        {QStringLiteral("Y"), Qt::Key_Y},           {QStringLiteral("C"), Qt::Key_C}};
    focus(window);
    // keys holds words separated by spaces, for example "'ab' Ctrl+Z Left". A quoted word types
    // each character inside the quotes, and any other word is a named key with at most one Shift+
    // or Ctrl+ in front of it.
    for (QString key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key.startsWith(QLatin1Char('\'')) && key.endsWith(QLatin1Char('\''))) {
            for (const QChar typed : key.mid(1, key.size() - 2))
                click(window, Qt::Key_unknown, Qt::NoModifier, typed);
            continue;
        }
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (key.startsWith(QLatin1String("Shift+"))) {
            modifiers = Qt::ShiftModifier;
            // 6 is the length of "Shift+", as 5 below is the length of "Ctrl+".
            key = key.mid(6);
        } else if (key.startsWith(QLatin1String("Ctrl+"))) {
            modifiers = Qt::ControlModifier;
            key = key.mid(5);
        }
        // A key name missing from the table fails the test, and the message gives the name.
        QVERIFY2(named.contains(key), qPrintable(key));
        click(window, named.value(key), modifiers);
    }
}

void caretAt(author::frmMain &window, const QString &selector, int offset)
{
    select(window, selector, offset, selector, offset);
}

void select(author::frmMain &window, const QString &first, int start, const QString &last, int end)
{
    // Each point script gives [node, offset], spread into the base and extent arguments of
    // setBaseAndExtent.
    run(window, QStringLiteral("getSelection().setBaseAndExtent(...%1, ...%2)").arg(point(first, start), point(last, end)));
    window.dEdit->document().markStale();
    window.dEdit_DisplayChanged();
}

// Clicks close together in time and place count as one gesture; the test
// library's own clicks are kept apart on purpose.
void tripleClick(author::frmMain &window, const QString &selector)
{
    focus(window);
    // The clicks go to the middle of the first character of the element's first child, scrolled
    // into view.
    const QPoint point = middle(window, QStringLiteral("(function () { const element = document.querySelector('%1');"
                                                       " element.scrollIntoView(); const character = document.createRange();"
                                                       " character.setStart(element.firstChild, 0); character.setEnd(element.firstChild, 1);"
                                                       " return character.getBoundingClientRect(); })()")
                                            .arg(selector));
    QWidget *target = window.dEdit->inputTarget();
    const QPoint global = target->mapToGlobal(point);
    // The times start 1000 ms after the library's last mouse event and go up by 20 ms for each
    // event. The six events then fall within 120 ms and form one triple click.
    ulong time = ulong(QTest::lastMouseTimestamp) + 1000;
    for (int click = 0; click < 3; ++click) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(time += 20);
            QApplication::sendEvent(target, &event);
        }
    }
    // The library's own next click is put 1000 ms later still, so it is not joined to this
    // gesture.
    QTest::lastMouseTimestamp = int(time) + 1000;
    // The gesture counts as done once the selection's trimmed text equals the element's trimmed
    // text.
    WAIT_VERIFY(run(window, QStringLiteral("getSelection().toString().trim() === document.querySelector('%1')"
                                                        ".textContent.trim()").arg(selector)).toBool(), TestSupport::WaitLimit);
    window.dEdit->document().markStale();
    window.dEdit_DisplayChanged();
}

QString evaluate(author::frmMain &window, const QString &expression)
{
    // The page's answer is given as a string; if the page does not answer, it is "".
    return run(window, expression).toString();
}

} // namespace EditorPage
