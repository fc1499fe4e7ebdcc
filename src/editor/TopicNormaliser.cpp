/*
 * Repairs the editing control's page around the selection after an edit, with two further passes
 * for list commands and for saving. run calls the rules in a fixed order; each one asks
 * m_selection for the current element again, so a node an earlier rule replaced or unwrapped is
 * not reused. The list item, note, title and table cell rules, and the anchor unwrapping inside
 * them, remove nodes only through undoOrRemove. undoOrRemove reads m_afterUndo and sets m_undid,
 * and run turns m_undid back into the caller's flag. A removal without content (removeNode(false))
 * unwraps an element, keeping its children in place.
 */
#include "editor/TopicNormaliser.h"

#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

#include <QSet>

namespace {

// Pasted at the selection to leave an empty line behind; the non-breaking space gives the
// paragraph content.
const QString EmptyParagraph = QStringLiteral("<p>&nbsp;</p>");
// The title attribute values that mark image and table paragraphs, as cHTMLDoc writes them.
const QString Image = QStringLiteral("image");
const QString Table = QStringLiteral("table");

// A snapshot of the children, so the loops below can remove or unwrap a child without losing their
// place in the sibling chain.
QList<HtmlNode *> childrenOf(const HtmlNode *node)
{
    QList<HtmlNode *> children;
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling())
        children.append(child);
    return children;
}

// Two nodes compared as values: the same serialisation.
bool sameValue(const HtmlNode *first, const HtmlNode *last)
{
    // Two nulls compare equal here, so a node without children passes the first-versus-last test
    // in tableCell.
    if (first == last)
        return true;
    if (!first || !last || first->nodeType() != last->nodeType())
        return false;
    // Elements compare by their full markup, other nodes such as text by their value.
    return first->nodeType() == HtmlNode::Element ? first->outerHTML() == last->outerHTML()
                                                  : first->nodeValue() == last->nodeValue();
}

// The elements below node, in page order.
void collectElements(HtmlNode *node, QList<HtmlNode *> &elements)
{
    // Depth first: an element comes before its descendants, and text nodes are skipped.
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == HtmlNode::Element) {
            elements.append(child);
            collectElements(child, elements);
        }
    }
}

bool inPage(const HtmlNode *node)
{
    // A node already removed by an earlier step, or cut off by an undo, is no longer under the
    // body, and removing it again is skipped.
    const HtmlNode *body = node->ownerDocument()->body();
    return body && body->contains(node);
}

} // namespace

TopicNormaliser::TopicNormaliser(HtmlEditControl &control)
    : m_control(control)
    , m_selection(control)
{
}

void TopicNormaliser::run(bool &afterUndo)
{
    // Copied so that undoOrRemove can read the mark; the caller's flag is written only at the end.
    m_afterUndo = afterUndo;
    m_undid = false;
    unwrapFont();
    headerNotAtStart();
    emptiedImageParagraph();
    emptiedTableParagraph();
    captionWithoutImage();
    captionWithoutTable();
    contentAfterCaption();
    listItem();
    noteParagraph();
    title();
    tableCell();
    // A pass that undid keeps the mark set, so the next pass, on the restored page, may undo
    // again.
    if (afterUndo && !m_undid)
        afterUndo = false;
}

void TopicNormaliser::unwrapFont()
{
    // Unwrapped without its content: the text of a FONT the browser added stays.
    HtmlNode *font = element();
    if (font->tagName() == QLatin1String("FONT"))
        font->removeNode(false);
}

// The header's text becomes plain text of its paragraph. The whole content is
// replaced, so that a header inside bold text leaves no header behind.
void TopicNormaliser::headerNotAtStart()
{
    HtmlNode *header = element();
    if (header->tagName() != QLatin1String("U"))
        return;
    // A header inside bold text is handled through the bold element, so both go.
    HtmlNode *target = header;
    if (HtmlNode *parent = header->parentNode(); parent && parent->tagName() == QLatin1String("STRONG"))
        target = parent;
    // A header or bold header that is the first child of its parent is in its place and left
    // alone.
    if (!target->previousSibling())
        return;
    const QString text = target->innerText();
    // With no text to keep, an empty paragraph is pasted at the selection instead.
    if (text.isEmpty())
        m_selection.pasteHtml(EmptyParagraph);
    // The content goes with all its descendants and is replaced by its plain text; the emptied
    // wrapper is then unwrapped, leaving just that text.
    while (HtmlNode *child = target->firstChild())
        child->removeNode(true);
    target->replaceAdjacentText(QStringLiteral("afterBegin"), text);
    target->removeNode(false);
}

void TopicNormaliser::emptiedImageParagraph()
{
    HtmlNode *paragraph = element();
    // Acts only on a paragraph left with no children at all.
    if (!EditorSelection::is(paragraph, QStringLiteral("P"), Image) || paragraph->hasChildNodes())
        return;
    switchItalicOff();
    m_selection.pasteHtml(EmptyParagraph);
}

void TopicNormaliser::emptiedTableParagraph()
{
    HtmlNode *paragraph = element();
    if (!EditorSelection::is(paragraph, QStringLiteral("P"), Table) || paragraph->hasChildNodes())
        return;
    switchItalicOff();
    // The other half of a split table paragraph before it is folded back before the paste.
    joinSplitTableParagraph(paragraph);
    m_selection.pasteHtml(EmptyParagraph);
}

void TopicNormaliser::captionWithoutImage()
{
    HtmlNode *caption = element();
    // A caption with a previous sibling still follows its object; only one left first in its
    // holder is turned into a paragraph.
    if (!EditorSelection::is(caption, QStringLiteral("EM"), Image) || caption->previousSibling())
        return;
    captionToParagraph(caption);
}

void TopicNormaliser::captionWithoutTable()
{
    HtmlNode *caption = element();
    if (!EditorSelection::is(caption, QStringLiteral("EM"), Table) || caption->previousSibling())
        return;
    // The caption's paragraph first takes back the other half of a split table paragraph before
    // it.
    joinSplitTableParagraph(EditorSelection::require(caption->parentNode()));
    captionToParagraph(caption);
}

// The caption's paragraph becomes a plain one with the caption's first piece.
// A caption that a command took out of its paragraph (into a list item)
// leaves its text where it stands.
void TopicNormaliser::captionToParagraph(HtmlNode *caption)
{
    HtmlNode *holder = EditorSelection::require(caption->parentNode());
    if (holder->tagName() != QLatin1String("P")) {
        caption->removeNode(false);
        return;
    }
    HtmlNode *paragraph = caption->ownerDocument()->createElement(QStringLiteral("p"));
    if (caption->hasChildNodes())
        paragraph->appendChild(caption->firstChild());
    // The new paragraph takes the holder's place in the page.
    holder->replaceNode(paragraph);
}

// Typing after a caption is taken back. With nothing to undo, what follows
// the caption moves into a paragraph of its own after the caption's.
void TopicNormaliser::contentAfterCaption()
{
    HtmlNode *caption = element();
    HtmlNode *holder = caption->parentNode();
    // Only a caption directly in a paragraph, with something after it.
    if (caption->nodeName() != QLatin1String("EM") || !holder || holder->nodeName() != QLatin1String("P")
        || !caption->nextSibling())
        return;
    // Any step to undo is taken here, whether or not the user has just undone.
    if (canUndo()) {
        m_control.execCommand(HtmlEditCommand::Undo);
        return;
    }
    HtmlNode *paragraph = caption->ownerDocument()->createElement(QStringLiteral("p"));
    // Every sibling after the caption moves, in order, into the new paragraph, which is placed
    // right after the holder.
    while (HtmlNode *following = caption->nextSibling())
        paragraph->appendChild(following);
    EditorSelection::require(holder->parentNode())->insertBefore(paragraph, holder->nextSibling());
}

void TopicNormaliser::listItem()
{
    // The climb starts at the selection's element; the rule acts only when it ends on a list item.
    HtmlNode *item = EditorSelection::climb(element(), {QStringLiteral("LI")});
    if (item->tagName() == QLatin1String("LI"))
        blockChildren(item, {QStringLiteral("EM"), QStringLiteral("DD")});
}

void TopicNormaliser::noteParagraph()
{
    // The same as listItem, for a note paragraph, which may hold no list items or captions.
    HtmlNode *item = EditorSelection::climb(element(), {QStringLiteral("DD")});
    if (item->tagName() == QLatin1String("DD"))
        blockChildren(item, {QStringLiteral("LI"), QStringLiteral("EM")});
}

void TopicNormaliser::blockChildren(HtmlNode *block, const QStringList &inlineTags)
{
    // Line breaks, images and tables go with their content; paragraphs, anchors and the inline
    // tags are unwrapped, keeping their text.
    static const QStringList removed{QStringLiteral("BR"), QStringLiteral("IMG"), QStringLiteral("TABLE")};
    // Any other child, plain text among them, stays.
    for (HtmlNode *child : childrenOf(block)) {
        const QString name = child->nodeName();
        if (name == QLatin1String("P")) {
            // Anchors inside a paragraph are unwrapped along with it.
            unwrapAnchorsIn(child);
            undoOrRemove(child, false);
        } else if (EditorSelection::isAnchor(child) || inlineTags.contains(name)) {
            undoOrRemove(child, false);
        } else if (removed.contains(name)) {
            undoOrRemove(child, true);
        }
    }
}

void TopicNormaliser::title()
{
    HtmlNode *heading = EditorSelection::climb(element(), {QStringLiteral("H1")});
    if (heading->tagName() != QLatin1String("H1"))
        return;
    // Each element child of the title is unwrapped, leaving its text; elements nested deeper are
    // not looked at in this pass.
    for (HtmlNode *child : childrenOf(heading)) {
        if (child->nodeType() == HtmlNode::Element)
            undoOrRemove(child, false);
    }
}

void TopicNormaliser::tableCell()
{
    // A cell keeps text only: lists go with their items unwrapped, captions and anchors are
    // unwrapped, and breaks, images and tables go with their content.
    static const QStringList lists{QStringLiteral("UL"), QStringLiteral("OL"), QStringLiteral("DL")};
    static const QStringList inlineTags{QStringLiteral("LI"), QStringLiteral("EM"), QStringLiteral("DD")};
    static const QStringList removed{QStringLiteral("BR"), QStringLiteral("IMG"), QStringLiteral("TABLE")};
    HtmlNode *cell = EditorSelection::climb(element(), {QStringLiteral("TD")});
    if (cell->tagName() != QLatin1String("TD"))
        return;
    for (HtmlNode *child : childrenOf(cell)) {
        const QString name = child->nodeName();
        if (name == QLatin1String("P")) {
            unwrapAnchorsIn(child);
            const QString title = child->getAttribute(QStringLiteral("title"));
            // A table paragraph goes whole. Another titled paragraph goes whole when its first and
            // last children have the same value, which holds for one child, none, or a repeated
            // piece. Untitled paragraphs stay.
            if (title == Table || (!title.isEmpty() && sameValue(child->firstChild(), child->lastChild())))
                undoOrRemove(child, true);
        } else if (lists.contains(name)) {
            // The items are unwrapped before their list, so their text ends up directly in the
            // cell.
            for (HtmlNode *item : childrenOf(child)) {
                if (item->nodeName() == QLatin1String("LI") || item->nodeName() == QLatin1String("DD"))
                    undoOrRemove(item, false);
            }
            undoOrRemove(child, false);
        } else if (EditorSelection::isAnchor(child) || inlineTags.contains(name)) {
            undoOrRemove(child, false);
        } else if (removed.contains(name)) {
            undoOrRemove(child, true);
        }
    }
}

void TopicNormaliser::unwrapAnchorsIn(HtmlNode *element)
{
    // Only direct children are tested; anchors deeper inside the element stay.
    for (HtmlNode *child : childrenOf(element)) {
        if (EditorSelection::isAnchor(child))
            undoOrRemove(child, false);
    }
}

void TopicNormaliser::switchItalicOff()
{
    // Italic is turned off at the selection, without a prompt, before each paste of an empty
    // paragraph.
    m_control.execCommand(HtmlEditCommand::Italic, HtmlEditCommand::DontPrompt, false);
}

// Only a table paragraph is taken for the other half: any other paragraph
// there is the writer's own and keeps its text.
void TopicNormaliser::joinSplitTableParagraph(HtmlNode *paragraph)
{
    // Nothing happens unless the sibling before paragraph is a table paragraph.
    HtmlNode *half = paragraph->previousSibling();
    if (!EditorSelection::is(half, QStringLiteral("P"), Table))
        return;
    // The half's first child is added at the end of the sibling before it, and the half is removed
    // with whatever else it held.
    EditorSelection::require(half->previousSibling())->appendChild(half->firstChild());
    half->removeNode(true);
}

// After an undo the nodes looked at are no longer the page's: what the undo
// did not reach is left to the next pass.
void TopicNormaliser::undoOrRemove(HtmlNode *node, bool deep)
{
    // Each call undoes one more step while undo is available; m_undid tells run that the pass
    // undid.
    if (m_afterUndo && canUndo()) {
        m_control.execCommand(HtmlEditCommand::Undo);
        m_undid = true;
        return;
    }
    if (inPage(node))
        node->removeNode(deep);
}

bool TopicNormaliser::canUndo()
{
    // Any status other than disabled counts as an undo step being available.
    return m_control.queryStatus(HtmlEditCommand::Undo) != HtmlEditCommand::Disabled;
}

void TopicNormaliser::fixTablePartAfterList()
{
    // The climb starts at the selection's element; the two siblings after where it ends must both
    // be table paragraphs.
    HtmlNode *list = EditorSelection::climb(
        element(), {QStringLiteral("DL"), QStringLiteral("UL"), QStringLiteral("OL")});
    HtmlNode *first = list->nextSibling();
    if (!EditorSelection::is(first, QStringLiteral("P"), Table))
        return;
    HtmlNode *second = first->nextSibling();
    if (!EditorSelection::is(second, QStringLiteral("P"), Table))
        return;
    // The second part's first child joins the end of the first part, then the second part goes
    // with whatever else it held.
    if (HtmlNode *child = second->firstChild())
        first->appendChild(child);
    second->removeNode(true);
}

void TopicNormaliser::uniqueIdentifiers(const std::function<QString()> &newAnchorId)
{
    const QString transid = QStringLiteral("transid");
    const QString name = QStringLiteral("name");
    QList<HtmlNode *> elements;
    collectElements(m_control.document().body(), elements);
    QSet<QString> transids;
    QSet<QString> anchors;
    for (HtmlNode *element : elements) {
        // Example: transids 7, 7, 9 in page order leave the second element without one. An empty
        // value is never removed.
        const QString value = element->getAttribute(transid);
        if (!value.isEmpty() && transids.contains(value))
            element->removeAttribute(transid);
        transids.insert(value);
        if (!EditorSelection::isAnchor(element))
            continue;
        // The name is read again after a renaming, so later anchors are checked against the new
        // identifier.
        if (anchors.contains(element->getAttribute(name)))
            element->setAttribute(name, newAnchorId());
        anchors.insert(element->getAttribute(name));
    }
}
