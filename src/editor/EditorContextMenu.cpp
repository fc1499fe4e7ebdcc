/*
 * Builds the context menu and carries out its choice. Captions and Choose each read the element at
 * the selection afresh and test it in the same order (link or anchor, then image paragraph, then
 * the rest), so an index taken from the captions meets the same case while the selection stays
 * put. Deletions happen here; the other choices return an Action for the window.
 */
#include "editor/EditorContextMenu.h"

#include "editor/EditorSelection.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

namespace {

bool isLinkOrAnchor(const HtmlNode *element)
{
    // Any A, whether a link or an anchor, takes the link-or-anchor menu.
    return EditorSelection::is(element, QStringLiteral("A"));
}

bool isLink(const HtmlNode *element)
{
    return !element->getAttribute(QStringLiteral("href")).isEmpty();
}

// A link or an anchor goes with its own text; what else it holds stays.
void removeWithText(HtmlNode *element)
{
    element->replaceAdjacentText(QStringLiteral("afterBegin"), QString());
    element->removeNode(false);
}

} // namespace

EditorContextMenu::EditorContextMenu(HtmlEditControl &control)
    : m_control(control)
{
}

QStringList EditorContextMenu::Cleared()
{
    return {QString()};
}

HtmlNode *EditorContextMenu::block(HtmlNode *element)
{
    return EditorSelection::climb(element, {QStringLiteral("P")});
}

bool EditorContextMenu::isImageParagraph(const HtmlNode *element)
{
    return EditorSelection::is(element, QStringLiteral("P"), QStringLiteral("image"));
}

QStringList EditorContextMenu::Captions() const
{
    HtmlNode *element = EditorSelection(m_control).requireElement();
    if (isLinkOrAnchor(element))
        return isLink(element) ? QStringList{QStringLiteral("&Edit"), QStringLiteral("&Delete")}
                               : QStringList{QStringLiteral("&Delete"), QString()};
    if (isImageParagraph(block(element)))
        return {QStringLiteral("&Edit"), QStringLiteral("&Delete")};
    if (m_control.selection().type() == QLatin1String("Text"))
        return {QStringLiteral("&Spelling"), QStringLiteral("&Synonyms"), QStringLiteral("&Antonyms")};
    return Cleared();
}

EditorContextMenu::Action EditorContextMenu::Choose(int index) const
{
    HtmlNode *element = EditorSelection(m_control).requireElement();
    if (isLinkOrAnchor(element)) {
        // Example: a link at index 0 edits, at 1 is removed, at any other index nothing happens;
        // an anchor is removed at any index.
        if (isLink(element) && index == 0)
            return Action::EditLink;
        if (!isLink(element) || index == 1)
            removeWithText(element);
        return Action::None;
    }
    HtmlNode *paragraph = block(element);
    if (isImageParagraph(paragraph)) {
        if (index == 0)
            return Action::EditImage;
        if (index == 1)
            paragraph->removeNode(true);
        return Action::None;
    }
    static const QList<Action> wordTools{Action::Spelling, Action::Synonyms, Action::Antonyms};
    // value returns None for any index outside 0 to 2.
    return wordTools.value(index, Action::None);
}
