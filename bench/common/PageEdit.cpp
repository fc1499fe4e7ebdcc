/*
 * Appends a numbered word to the last text node in the page body, then waits until the edit
 * control has taken the change in.
 */
#include "common/PageEdit.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QCoreApplication>

namespace PageEdit {

namespace {

// The last text of the page.
HtmlNode *lastText(HtmlNode *node)
{
    // Walks the children from last to first and descends into each element, so the first text
    // found is the last one in document order. Returns nullptr when the subtree holds no text.
    for (HtmlNode *child = node->lastChild(); child; child = child->previousSibling())
        if (HtmlNode *text = child->nodeType() == HtmlNode::Text ? child : lastText(child))
            return text;
    return nullptr;
}

} // namespace

void addWord(HtmlEditControl &control, int count)
{
    HtmlNode *text = control.document().body() ? lastText(control.document().body()) : nullptr;
    if (!text)
        qFatal("The page has no text to edit.");
    text->setNodeValue(text->nodeValue() + QStringLiteral(" edit%1").arg(count));
    // Events are processed and the busy control waited on before returning, so the edit is in
    // place before the next timed command.
    QCoreApplication::processEvents();
    control.waitWhileBusy();
    control.document();
}

} // namespace PageEdit
