#include "support/EditorPage.h"

#include "Author/frmMain.h"
#include "common/TestSupport.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace EditorPage {

namespace {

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
    HtmlNode *text = textWith(page.body(), mark);
    if (!text)
        return {};
    const int offset = text->nodeValue().indexOf(mark);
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
    HtmlTextRange::Point start = takeMark(page, QLatin1Char('['));
    HtmlTextRange::Point end = takeMark(page, QLatin1Char(']'));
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
    return selection.type() == QLatin1String("Text") ? selection.createRange().text() : QString();
}

namespace {

QVariant run(author::frmMain &window, const QString &script)
{
    bool done = false;
    QVariant value;
    window.dEdit->view()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                [&done, &value](const QVariant &result) {
                                                    value = result;
                                                    done = true;
                                                });
    [&done] { QTRY_VERIFY_WITH_TIMEOUT(done, TestSupport::WaitLimit); }();
    return value;
}

// The middle of the box the script gives, in the view's coordinates.
QPoint middle(author::frmMain &window, const QString &box)
{
    const QVariantList point =
        run(window, QStringLiteral("(function () { const box = %1; return [box.left + box.width / 2, box.top + box.height / 2]; })()")
                        .arg(box))
            .toList();
    return QPoint(qRound(point.value(0).toDouble()), qRound(point.value(1).toDouble()));
}

} // namespace

void keys(author::frmMain &window, const QString &script)
{
    run(window, script);
    QTRY_VERIFY_WITH_TIMEOUT(window.dEdit->isChanged(), TestSupport::WaitLimit);
    window.dEdit->document().markStale();
}

QPoint centerOf(author::frmMain &window, const QString &selector)
{
    return middle(window, QStringLiteral("(function () { const element = document.querySelector('%1');"
                                         " element.scrollIntoView(); return element.getBoundingClientRect(); })()")
                              .arg(selector));
}

QPoint selectionPoint(author::frmMain &window)
{
    window.dEdit->selection().type();
    return middle(window, QStringLiteral("getSelection().getRangeAt(0).getClientRects()[0]"));
}

void drag(author::frmMain &window, const QString &selector, int offset, bool ctrl)
{
    run(window, QStringLiteral(
        "(function () { const selection = document.getSelection(); const from = selection.anchorNode.parentNode;"
        " const data = new DataTransfer(); data.setData('text/plain', selection.toString());"
        " data.setData('text/html', '<span style=\"color: red;\">' + selection.toString() + '</span>');"
        " const options = {dataTransfer: data, bubbles: true, cancelable: true, ctrlKey: %3};"
        " from.dispatchEvent(new DragEvent('dragstart', options));"
        " const target = document.querySelector('%1'); let box = target.getBoundingClientRect();"
        " if (%2 >= 0) { const character = document.createRange(); const text = target.firstChild;"
        "   character.setStart(text, %2); character.setEnd(text, %2 + 1); box = character.getBoundingClientRect(); }"
        " const at = Object.assign({clientX: %2 >= 0 ? box.left + 1 : box.left + box.width / 2,"
        "   clientY: box.top + box.height / 2}, options);"
        " document.elementFromPoint(at.clientX, at.clientY).dispatchEvent(new DragEvent('drop', at));"
        " from.dispatchEvent(new DragEvent('dragend', options)); })()")
                    .arg(selector)
                    .arg(offset)
                    .arg(ctrl ? QStringLiteral("true") : QStringLiteral("false")));
}

QString evaluate(author::frmMain &window, const QString &expression)
{
    return run(window, expression).toString();
}

} // namespace EditorPage
