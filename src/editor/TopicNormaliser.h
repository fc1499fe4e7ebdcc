#pragma once

#include "editor/EditorSelection.h"

#include <QString>
#include <QStringList>

#include <functional>

class HtmlEditControl;
class HtmlNode;

// Keeps the page of the editing control within the shapes the converter
// turns back into topic XML. It looks only at the element at the selection
// and its surroundings, one rule after the other, each rule taking the element
// afresh so that it sees what the rules before it repaired. Right after the
// user's undo, the rules for list items, notes, the title and table cells undo
// again instead of repairing.
//
// A failing operation throws HtmlDomError: the pass ends there, repairs made
// so far stay, and afterUndo is left as it was.
class TopicNormaliser
{
public:
    explicit TopicNormaliser(HtmlEditControl &control);

    // One pass. afterUndo is the user's undo mark: read, and cleared at the
    // end of a pass that did not undo.
    void run(bool &afterUndo);
    // After a note or list command: a table paragraph that the command split
    // in two right after the new list is joined again.
    void fixTablePartAfterList();
    // Before a save, over the whole page: of elements sharing a transid the
    // first in page order keeps it and the others lose it; an anchor whose
    // name an earlier anchor bears gets a new identifier.
    void uniqueIdentifiers(const std::function<QString()> &newAnchorId);

private:
    HtmlNode *element() const { return m_selection.requireElement(); }

    void unwrapFont();
    void headerNotAtStart();
    void emptiedImageParagraph();
    void emptiedTableParagraph();
    void captionWithoutImage();
    void captionWithoutTable();
    void contentAfterCaption();
    void listItem();
    void noteParagraph();
    void title();
    void tableCell();

    // Children of a list item or note paragraph; inlineTags are those
    // unwrapped by the third test.
    void blockChildren(HtmlNode *block, const QStringList &inlineTags);
    void unwrapAnchorsIn(HtmlNode *element);
    void captionToParagraph(HtmlNode *caption);
    void switchItalicOff();
    // The previous table paragraph's first child goes to the sibling before
    // it, and that paragraph goes: the other half of a split table paragraph.
    void joinSplitTableParagraph(HtmlNode *paragraph);
    // Undoes when afterUndo holds and there is a step to undo; otherwise
    // removes the node, with its content when deep.
    void undoOrRemove(HtmlNode *node, bool deep);
    bool canUndo();

    HtmlEditControl &m_control;
    EditorSelection m_selection;
    bool m_afterUndo = false;
    bool m_undid = false;
};
