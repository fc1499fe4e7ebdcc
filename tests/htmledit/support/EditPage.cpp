/*
 * Helpers for htmledit tests that set up an editing control with a document and a selection
 * written inline, and read both back in the same notation. [ and ] bound a selection and | marks a
 * caret. load sets the HTML, then strips the marks in the page with selectMarks and selects what
 * they marked. marked writes the body again with the current selection turned back into marks.
 * Each call goes through evaluate, which first waits until the control is idle.
 */
#include "support/EditPage.h"

#include "common/TestSupport.h"
#include "platform/htmledit/HtmlEditControl.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// Finds the marks in the text nodes, removes them and selects what they mark.
const char *selectMarks = R"JS(
(function () {
    const points = {};
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const texts = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node);
    for (const text of texts) {
        for (;;) {
            const at = text.data.search(/[\[\]|]/);
            if (at < 0) break;
            const mark = text.data[at];
            text.deleteData(at, 1);
            points[mark] = [text, at];
        }
    }
    const start = points['['] || points['|'];
    const end = points[']'] || points['|'];
    const selection = document.getSelection();
    selection.removeAllRanges();
    if (start) {
        const range = document.createRange();
        range.setStart(start[0], start[1]);
        range.setEnd(end[0], end[1]);
        selection.addRange(range);
    }
    return '';
})()
)JS";

// Writes the body with the selection marked.
const char *markSelection = R"JS(
(function () {
    const selection = document.getSelection();
    const range = selection.rangeCount ? selection.getRangeAt(0) : null;
    function mark(node, offset) {
        let out = '';
        if (!range) return out;
        const collapsed = range.collapsed;
        if (range.startContainer === node && range.startOffset === offset) out += collapsed ? '|' : '[';
        if (!collapsed && range.endContainer === node && range.endOffset === offset) out += ']';
        return out;
    }
    function write(node) {
        if (node.nodeType === Node.TEXT_NODE) {
            let out = '';
            for (let i = 0; i <= node.data.length; ++i) {
                out += mark(node, i);
                if (i < node.data.length) out += node.data[i].replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;');
            }
            return out;
        }
        const shell = node.cloneNode(false).outerHTML;
        const close = shell.lastIndexOf('</');
        let inner = '';
        node.childNodes.forEach((child, i) => { inner += mark(node, i) + write(child); });
        inner += mark(node, node.childNodes.length);
        return close < 0 ? shell : shell.slice(0, close) + inner + shell.slice(close);
    }
    let out = '';
    document.body.childNodes.forEach((child, i) => { out += mark(document.body, i) + write(child); });
    return out + mark(document.body, document.body.childNodes.length);
})()
)JS";

} // namespace

namespace EditPage {

// Returns a control that is shown, sized 600 by 400 and idle, ready for load.
std::unique_ptr<Control> shownControl()
{
    auto control = std::make_unique<Control>();
    control->resize(600, 400);
    control->show();
    control->waitWhileBusy();
    return control;
}

void load(Control &control, const QString &body)
{
    control.setDocumentHtml(QStringLiteral("<html><head></head><body>") + body + QStringLiteral("</body></html>"));
    control.waitWhileBusy();
    // Marks are removed from the page's text nodes, not from the string, so they can sit in any
    // text. With only | the range collapses there; with no marks any selection is cleared. A later
    // mark of the same kind overrides an earlier one.
    evaluate(control, QString::fromUtf8(selectMarks));
    // Marked stale after the script has changed the page's text nodes.
    control.document().markStale();
}

QString evaluate(Control &control, const QString &expression)
{
    // Waits first, so a script never runs while the page is still busy.
    control.waitWhileBusy();
    return control.evaluate(expression);
}

QString body(Control &control)
{
    // Plain innerHTML, without selection marks.
    return evaluate(control, QStringLiteral("document.body.innerHTML"));
}

QString marked(Control &control)
{
    // A collapsed selection is written as |, otherwise as [ and ]; text characters are escaped,
    // and an element with no closing tag is written as its bare tag.
    return evaluate(control, QString::fromUtf8(markSelection));
}

void focus(Control &control)
{
    control.activateWindow();
    // Both the widget and the page must report focus before typing reaches the document; each wait
    // is bounded by WaitLimit.
    QApplication::setActiveWindow(control.window());
    control.inputTarget()->setFocus();
    WAIT_VERIFY(control.inputTarget()->hasFocus(), TestSupport::WaitLimit);
    WAIT_COMPARE(evaluate(control, QStringLiteral("String(document.hasFocus())")), QStringLiteral("true"), TestSupport::WaitLimit);
}

void paste(Control &control)
{
    // Dispatches a synthetic paste event with an empty DataTransfer, so page handlers see no
    // clipboard content. It is cancelable, so a handler can prevent the default action.
    evaluate(control, QStringLiteral("document.body.dispatchEvent(new ClipboardEvent('paste', {clipboardData: new DataTransfer(),"
                                     " bubbles: true, cancelable: true}))"));
}

} // namespace EditPage
