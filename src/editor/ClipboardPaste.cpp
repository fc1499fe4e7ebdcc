/*
 * Decides how a paste or a drop enters the editing page. paste tells the editor's own copy from
 * foreign content by comparing the clipboard text with the text remembered at the last copy, then
 * picks a form by where the caret stands: inside a list or note item, inside an inline element, or
 * elsewhere. Own copies pass through ownCopy, foreign content becomes escaped text or list items.
 * Every result goes through EditorSelection::pasteHtml or the control's placeDrop, and the helpers
 * parse fragments in a throwaway HtmlDocument wrapped in an empty page.
 */
#include "editor/ClipboardPaste.h"

#include "editor/EditorSelection.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "store/mCommon.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Inside these elements a paste goes in as escaped text rather than HTML, so no block lands inside
// inline markup.
const QStringList InlinePlaces{QStringLiteral("EM"), QStringLiteral("H1"), QStringLiteral("A"), QStringLiteral("STRONG")};
// In these blocks foreign lines are joined by blanks instead of becoming paragraphs.
const QStringList ItemPlaces{QStringLiteral("LI"), QStringLiteral("DD"), QStringLiteral("TD")};

// Depth-first in page order: the node itself before its children, so each anchor draws its new
// identifier in the order the anchors appear; without newAnchorId only the translation identifiers
// go.
void renumber(HtmlNode *node, const std::function<QString()> &newAnchorId)
{
    if (node->nodeType() != HtmlNode::Element)
        return;
    node->removeAttribute(QStringLiteral("transid"));
    if (newAnchorId && node->nodeName() == QLatin1String("A")
        && node->getAttribute(QStringLiteral("className")) == QLatin1String("anchor")) {
        for (const HtmlAttribute &attribute : node->attributes())
            node->removeAttribute(attribute.name);
        node->setAttribute(QStringLiteral("class"), QStringLiteral("anchor"));
        node->setAttribute(QStringLiteral("name"), newAnchorId());
    }
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
        renumber(child, newAnchorId);
}

// The node's children but text of blanks alone.
QList<const HtmlNode *> shownChildren(const HtmlNode *node)
{
    QList<const HtmlNode *> children;
    for (const HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        // Whitespace-only text, such as indentation between tags, is skipped so it does not count
        // as content beside the items.
        if (child->nodeType() != HtmlNode::Text || !child->nodeValue().trimmed().isEmpty())
            children.append(child);
    }
    return children;
}

} // namespace

ClipboardPaste::ClipboardPaste(HtmlEditControl &control, std::function<QString()> newAnchorId)
    : m_control(control)
    , m_newAnchorId(std::move(newAnchorId))
{
}

// Items copied in the editor, or a list from outside, go into an item as
// items, also where the caret stands in bold text or a link there.
void ClipboardPaste::paste(const Outside &clipboard, const QString &copiedText, const QString &copiedHtml)
{
    HtmlNode *element = EditorSelection(m_control).requireElement();
    // An empty remembered copy never matches, so an empty clipboard is always handled as foreign.
    const bool ownCopyOnClipboard = !copiedText.isEmpty() && clipboard.text == copiedText;
    // The item cases come before the inline test, so items pasted with the caret in bold text or a
    // link inside an item still go in as items; the same caret with an own copy of a paragraph
    // instead gets the escaped clipboard text.
    if (ownCopyOnClipboard && inItem(element) && holdsItemsOnly(copiedHtml))
        pasteHtml(ownCopy(copiedHtml, m_newAnchorId));
    else if (!ownCopyOnClipboard && inItem(element) && !clipboard.items.isEmpty())
        pasteForeign(clipboard);
    else if (InlinePlaces.contains(element->nodeName()))
        pasteHtml(ownCopyOnClipboard ? mCommon::EscapeXml(clipboard.text) : escapedLines(clipboard.text, QStringLiteral(" ")));
    else if (ownCopyOnClipboard)
        pasteHtml(ownCopy(copiedHtml, m_newAnchorId));
    else
        pasteForeign(clipboard);
}

void ClipboardPaste::dropDragged(const QString &text, const QString &html, bool move)
{
    HtmlNode *element = EditorSelection(m_control).requireElement();
    // A move passes an empty function, so anchors keep their names while translation identifiers
    // are still removed.
    if (InlinePlaces.contains(element->nodeName()) && !(inItem(element) && holdsItemsOnly(html)))
        m_control.placeDrop(mCommon::EscapeXml(text));
    else
        m_control.placeDrop(ownCopy(html, move ? std::function<QString()>() : m_newAnchorId));
}

void ClipboardPaste::pasteForeign(const Outside &clipboard)
{
    // With Paste disabled the call changes nothing and throws nothing.
    if (m_control.queryStatus(HtmlEditCommand::Paste) != HtmlEditCommand::Disabled)
        insertForeign(clipboard);
}

// One line stays in the block it goes into, as typed text would.
void ClipboardPaste::insertForeign(const Outside &content)
{
    HtmlNode *element = EditorSelection(m_control).requireElement();
    // Example: foreign text "a\r\nb" becomes "<p>a</p><p>b</p>" in a P and "a b" in an LI; foreign
    // items outside an item fall through to the text cases.
    if (!content.items.isEmpty() && inItem(element)) {
        QString items;
        for (const QString &item : content.items)
            items += QStringLiteral("<li>") + mCommon::EscapeXml(item) + QStringLiteral("</li>");
        pasteHtml(QStringLiteral("<ul>") + items + QStringLiteral("</ul>"));
    } else if (!content.text.contains(lineEnd()) || ItemPlaces.contains(element->nodeName())) {
        pasteHtml(escapedLines(content.text, QStringLiteral(" ")));
    } else {
        pasteHtml(QStringLiteral("<p>") + escapedLines(content.text, QStringLiteral("</p><p>")) + QStringLiteral("</p>"));
    }
}

// An item of a list or a note, the caret perhaps in its bold text or a link.
bool ClipboardPaste::inItem(HtmlNode *element)
{
    // TD stops the climb, so a table cell inside a list item does not count as being in the item;
    // a stop at TD or BODY gives false.
    const QString name = EditorSelection::climb(element, {QStringLiteral("LI"), QStringLiteral("DD"), QStringLiteral("TD")})->nodeName();
    return name == QLatin1String("LI") || name == QLatin1String("DD");
}

// Items, or lists or notes of items, and nothing else.
bool ClipboardPaste::holdsItemsOnly(const QString &html)
{
    static const QStringList itemTags{QStringLiteral("LI"), QStringLiteral("DD")};
    static const QStringList listTags{QStringLiteral("UL"), QStringLiteral("OL"), QStringLiteral("DL")};
    const HtmlDocument copy(QStringLiteral("<html><head></head><body>") + html + QStringLiteral("</body></html>"));
    QList<const HtmlNode *> items;
    for (const HtmlNode *node : shownChildren(copy.body()))
        items += listTags.contains(node->nodeName()) ? shownChildren(node) : QList<const HtmlNode *>{node};
    return !items.isEmpty()
           && std::all_of(items.cbegin(), items.cend(), [](const HtmlNode *item) { return itemTags.contains(item->nodeName()); });
}

QString ClipboardPaste::escapedLines(const QString &text, const QString &separator)
{
    // Escaping before replacing keeps separator markup such as "</p><p>" unescaped.
    return mCommon::EscapeXml(text).replace(lineEnd(), separator);
}

const QRegularExpression &ClipboardPaste::lineEnd()
{
    // "\r\n" comes first in the alternation so a CR LF counts as one line end: "a\r\nb" joined by
    // a blank gives "a b", not two blanks.
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

QString ClipboardPaste::ownCopy(const QString &html, const std::function<QString()> &newAnchorId)
{
    // The empty page makes the fragment parse as body content; innerHTML returns only that
    // content.
    HtmlDocument copy(QStringLiteral("<html><head></head><body>") + html + QStringLiteral("</body></html>"));
    renumber(copy.body(), newAnchorId);
    return copy.body()->innerHTML();
}

void ClipboardPaste::pasteHtml(const QString &html)
{
    EditorSelection(m_control).pasteHtml(html);
}
