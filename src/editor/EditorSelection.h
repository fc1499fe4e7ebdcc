#pragma once

#include "platform/htmledit/HtmlTextRange.h"

#include <QString>
#include <QStringList>

class HtmlEditControl;
class HtmlNode;

// The element at the editing control's selection, and the moves the editor's
// rules make from it.
class EditorSelection
{
public:
    explicit EditorSelection(HtmlEditControl &control)
        : m_control(control)
    {
    }

    // The element in which a caret or a text selection begins, or the
    // selected object's common parent; nullptr while the control is busy or
    // when the page has no selection.
    HtmlNode *element() const;
    // The same, throwing HtmlDomError where there is none: a rule that reads
    // the element ends its pass there.
    HtmlNode *requireElement() const;
    // Pastes the HTML text over the selection; the range collapsed at the
    // end of what was pasted, inside the block that holds it, where the
    // caret then stands.
    HtmlTextRange pasteHtml(const QString &html) const;

    // Climbs from the element to its parents until the tag name is one of the
    // tags or "BODY"; throws HtmlDomError when the top is passed.
    static HtmlNode *climb(HtmlNode *element, const QStringList &tags);
    // An element with the node name and, when given, the "title".
    static bool is(const HtmlNode *node, const QString &nodeName, const QString &title = {});
    // An A with a non-empty "name".
    static bool isAnchor(const HtmlNode *node);
    // A topic has one title, its first block: only there, and only while the
    // page has none, may the block at the element become the title.
    static bool mayBecomeTitle(const HtmlNode *element);
    // A link: an A with a non-empty "href".
    static bool isLink(const HtmlNode *node);
    // A STRONG or B element.
    static bool isBold(const HtmlNode *node);
    // A note's title: its first item, nothing but one bold run, with a
    // paragraph after it. Any other item is a paragraph, so that a note never
    // holds a title after a paragraph or a title alone.
    static bool isNoteTitle(const HtmlNode *item);
    // A note's title heads at least one paragraph: the paragraph right after
    // it may not leave the note (as a plain paragraph or a list), any other
    // block may.
    static bool mayLeaveNote(HtmlNode *element);
    // Throws HtmlDomError for a relative that is not there.
    static HtmlNode *require(HtmlNode *node);

private:
    HtmlEditControl &m_control;
};
