/*
 * Finds the element at the editing control's selection and offers the tree tests the editor's
 * rules share. require turns a missing node into HtmlDomError, so lookups can chain without null
 * checks and a failed one ends the caller's pass.
 */
#include "editor/EditorSelection.h"

#include "platform/htmledit/HtmlDomError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlNode.h"

HtmlNode *EditorSelection::element() const
{
    // While the control is busy there is no element, so requireElement throws.
    if (m_control.isBusy())
        return nullptr;
    const HtmlSelection selection = m_control.selection();
    const QString type = selection.type();
    if (type == QLatin1String("None") || type == QLatin1String("Text")) {
        HtmlTextRange range = selection.createRange();
        if (range.isNull())
            return nullptr;
        // Collapsing to the start makes a text selection across elements yield the element where
        // it begins.
        range.collapse(true);
        return range.parentElement();
    }
    if (type == QLatin1String("Control"))
        return selection.createControlRange().commonParentElement();
    return nullptr;
}

HtmlNode *EditorSelection::requireElement() const
{
    return require(element());
}

HtmlTextRange EditorSelection::pasteHtml(const QString &html) const
{
    HtmlTextRange range = m_control.selection().createRange();
    if (range.isNull())
        throw HtmlDomError(QStringLiteral("The page has no selection."));
    range.pasteHTML(html);
    return range;
}

HtmlNode *EditorSelection::climb(HtmlNode *element, const QStringList &tags)
{
    // The start is checked first so a null element throws; the climb stops at BODY even when BODY
    // is not among the tags, and a missing parent above throws. Example: the caret in a STRONG
    // inside an LI with tags {LI} gives the LI, and without an LI gives BODY.
    for (require(element); !tags.contains(element->tagName()) && element->tagName() != QLatin1String("BODY");)
        element = require(element->parentElement());
    return element;
}

bool EditorSelection::is(const HtmlNode *node, const QString &nodeName, const QString &title)
{
    // An empty title matches any title.
    return node && node->nodeType() == HtmlNode::Element && node->nodeName() == nodeName
           && (title.isEmpty() || node->getAttribute(QStringLiteral("title")) == title);
}

bool EditorSelection::isAnchor(const HtmlNode *node)
{
    return is(node, QStringLiteral("A")) && !node->getAttribute(QStringLiteral("name")).isEmpty();
}

bool EditorSelection::mayBecomeTitle(const HtmlNode *element)
{
    const HtmlNode *first = element->ownerDocument()->body()->firstChild();
    return first && first->nodeName() != QLatin1String("H1") && first->contains(element);
}

bool EditorSelection::isLink(const HtmlNode *node)
{
    return is(node, QStringLiteral("A")) && !node->getAttribute(QStringLiteral("href")).isEmpty();
}

bool EditorSelection::isBold(const HtmlNode *node)
{
    return is(node, QStringLiteral("STRONG")) || is(node, QStringLiteral("B"));
}

bool EditorSelection::isNoteTitle(const HtmlNode *item)
{
    // The item has exactly one child, which is bold, no sibling before it and at least one after
    // it.
    return item && item->nodeType() == HtmlNode::Element && item->childCount() == 1 && isBold(item->firstChild())
           && !item->previousSibling() && item->nextSibling();
}

bool EditorSelection::mayLeaveNote(HtmlNode *element)
{
    const HtmlNode *item = climb(element, {QStringLiteral("DD")});
    // Without a DD the climb stops at BODY and the element may leave; the previous sibling may be
    // null, which isNoteTitle answers false.
    return !is(item, QStringLiteral("DD")) || !isNoteTitle(item->previousSibling());
}

HtmlNode *EditorSelection::require(HtmlNode *node)
{
    if (!node)
        throw HtmlDomError(QStringLiteral("The element is not there."), HtmlDomError::ObjectNotSet);
    return node;
}
