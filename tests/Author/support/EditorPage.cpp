#include "support/EditorPage.h"

#include "Author/frmMain.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/htmledit/HtmlTextRange.h"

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

} // namespace EditorPage
