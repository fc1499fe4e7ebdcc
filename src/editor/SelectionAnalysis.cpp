/*
 * Derives the element toolbar's enabled and pressed states, the element caption and the table
 * alignment buttons from the caret's element, the block format and the command latches. run calls
 * the steps in a fixed order, and each step writes over what the earlier ones wrote, so a later
 * match wins: a link inside a list ends with the link row and the link caption. Rows sets whole
 * enabled rows in one step through setRow, while each step sets its pressed flags itself.
 * noteParagraph comes last so that its restriction holds over every row.
 */
#include "editor/SelectionAnalysis.h"

#include "platform/htmledit/HtmlEditCommand.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"

namespace {

using B = ElementButtonStates;

constexpr int K = -1; // kept as the earlier steps set it

// Enabled states per row, in the order of ElementButtonStates::Button.
constexpr int Rows[][B::ButtonCount] = {
    //   Title Para Note Sign Bul  Ord  Link Anch Img  Prnt Onl  Tab  Head
    /* TITLE     */ {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    /* PARAGRAPH */ {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    /* NOTE      */ {0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0},
    /* BOLD      */ {0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0},
    /* HEADER    */ {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1},
    /* LIST      */ {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    /* LINK      */ {0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0},
    /* ANCHOR    */ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    /* IMAGE     */ {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},
    /* CELL      */ {0, 0, 0, K, 0, 0, K, 0, K, K, K, 0, 0},
    /* CAPTION   */ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The block format name that marks a title; both title and bold compare the block format against
// it.
const QString HeadingFormat = QStringLiteral("Heading 1");

} // namespace

SelectionAnalysis::SelectionAnalysis(HtmlEditControl &control)
    : m_control(control)
    , m_selection(control)
{
}

void SelectionAnalysis::run(ElementButtonStates &states)
{
    // Without a caret in the page no button has a place to act.
    if (!m_selection.element()) {
        states = ElementButtonStates::allOff();
        return;
    }
    // The steps write through m_states, so it must be set before the first of them runs.
    m_states = &states;
    // The caption is cleared because only a step that matches sets one; when none matches it stays
    // empty.
    states.caption.clear();
    m_blockFormat = m_control.execCommand(HtmlEditCommand::GetBlockFormat).toString();
    title();
    paragraph();
    note();
    bold();
    header();
    headerInOneBlock();
    list(HtmlEditCommand::BulletedList, B::BulletedList);
    list(HtmlEditCommand::OrderedList, B::OrderedList);
    linkOrAnchor();
    image();
    outputMarkers();
    tableCell();
    tableCaption();
    noteParagraph();
}

void SelectionAnalysis::setRow(Row row)
{
    for (int button = 0; button < B::ButtonCount; ++button) {
        // K cells leave the button as earlier steps left it, so the cell row keeps their choice
        // for Sign, Link, Image and both output buttons.
        if (Rows[row][button] != K)
            m_states->enabled[button] = Rows[row][button];
    }
}

bool SelectionAnalysis::latched(int command)
{
    return m_control.queryStatus(command) == HtmlEditCommand::Latched;
}

void SelectionAnalysis::title()
{
    const bool inTitle = m_blockFormat == HeadingFormat;
    // The pressed flag is written whether or not the caret is in a title.
    m_states->pressed[B::TopicTitle] = inTitle;
    if (inTitle) {
        setRow(TitleRow);
        m_states->caption = QStringLiteral("TITLE");
    }
}

void SelectionAnalysis::paragraph()
{
    const bool plain = m_blockFormat == QLatin1String("Normal");
    m_states->pressed[B::Paragraph] = plain;
    if (!plain)
        return;
    setRow(ParagraphRow);
    // Within a plain paragraph, the title button stays on only where EditorSelection allows the
    // element to become a title.
    if (!EditorSelection::mayBecomeTitle(m_selection.requireElement()))
        m_states->enabled[B::TopicTitle] = 0;
}

void SelectionAnalysis::note()
{
    const bool inNote = EditorSelection::climb(m_selection.requireElement(), {QStringLiteral("DD")})->tagName()
                        == QLatin1String("DD");
    m_states->pressed[B::Note] = inNote;
    if (inNote) {
        // A paragraph inside a note is shown as the note, not as a plain paragraph.
        m_states->pressed[B::Paragraph] = 0;
        setRow(NoteRow);
        m_states->caption = QStringLiteral("NOTE");
    }
}

// Whatever row the steps chose, the paragraph a note's title heads stays in
// the note: a note cannot hold a list, and a title heading nothing cannot be saved.
void SelectionAnalysis::noteParagraph()
{
    if (EditorSelection::mayLeaveNote(m_selection.requireElement()))
        return;
    for (const B::Button button : {B::Paragraph, B::Note, B::BulletedList, B::OrderedList})
        m_states->enabled[button] = 0;
}

void SelectionAnalysis::bold()
{
    // Bold latched inside a title block does not count as Sign.
    const bool isBold = latched(HtmlEditCommand::Bold) && m_blockFormat != HeadingFormat;
    m_states->pressed[B::Sign] = isBold;
    if (isBold) {
        setRow(BoldRow);
        m_states->caption = QStringLiteral("BOLD");
    }
}

void SelectionAnalysis::header()
{
    // Underlined text is the paragraph header and shows on ParaHeader.
    const bool isHeader = latched(HtmlEditCommand::Underline);
    m_states->pressed[B::ParaHeader] = isHeader;
    if (isHeader) {
        setRow(HeaderRow);
        m_states->caption = QStringLiteral("HEADER");
    }
}

// Underlining that runs from one block into another heads neither: a
// selection that ends in another block than it begins gets no header. One
// that ends at the very start of a block (as a triple click selects a
// paragraph) ends with the text before it.
void SelectionAnalysis::headerInOneBlock()
{
    // Only a text selection has a range whose end can lie in another block.
    if (m_control.selection().type() != QLatin1String("Text"))
        return;
    HtmlTextRange end = m_control.selection().createRange();
    // A caret with nothing selected cannot span two blocks.
    if (end.isNull() || end.isCollapsed())
        return;
    end.moveEnd(0);
    // Collapsing to the end leaves a range at the selection's last point, and its parent element
    // is climbed below.
    end.collapse(false);
    const QStringList blocks{QStringLiteral("P"), QStringLiteral("H1"), QStringLiteral("LI"), QStringLiteral("DD"),
                             QStringLiteral("TD")};
    // The start's block comes from the selected element and the end's from the collapsed range.
    // This step can only turn ParaHeader off, never on.
    if (EditorSelection::climb(m_selection.requireElement(), blocks) != EditorSelection::climb(end.parentElement(), blocks))
        m_states->enabled[B::ParaHeader] = 0;
}

void SelectionAnalysis::list(int command, ElementButtonStates::Button button)
{
    const bool isList = latched(command);
    // list is called once per list kind, and each call writes only its own pressed flag.
    m_states->pressed[button] = isList;
    if (isList) {
        m_states->pressed[B::Paragraph] = 0;
        setRow(ListRow);
        m_states->caption = QStringLiteral("LIST");
    }
}

void SelectionAnalysis::linkOrAnchor()
{
    const HtmlNode *element = m_selection.requireElement();
    if (element->tagName() != QLatin1String("A"))
        return;
    // An A with a non-empty href is a link; any other A is an anchor, and the anchor row turns
    // every button off.
    const bool link = !element->getAttribute(QStringLiteral("href")).isEmpty();
    setRow(link ? LinkRow : AnchorRow);
    m_states->caption = link ? QStringLiteral("LINK") : QStringLiteral("ANCHOR");
}

void SelectionAnalysis::image()
{
    const HtmlNode *paragraph = EditorSelection::climb(m_selection.requireElement(), {QStringLiteral("P")});
    if (EditorSelection::is(paragraph, QStringLiteral("P"), QStringLiteral("image"))) {
        setRow(ImageRow);
        m_states->caption = QStringLiteral("IMAGE");
    }
}

void SelectionAnalysis::outputMarkers()
{
    const HtmlNode *block = EditorSelection::climb(m_selection.requireElement(), {QStringLiteral("P"), QStringLiteral("DL")});
    const QString marker = block->getAttribute(QStringLiteral("className"));
    // The marker is read from the nearest P or DL; any other class leaves both output buttons
    // unpressed.
    m_states->pressed[B::PrintedOutput] = marker == QLatin1String("print");
    m_states->pressed[B::OnlineOutput] = marker == QLatin1String("online");
}

void SelectionAnalysis::tableCell()
{
    HtmlNode *cell = EditorSelection::climb(m_selection.requireElement(), {QStringLiteral("TD")});
    if (cell->tagName() != QLatin1String("TD")) {
        // Outside a cell, every alignment button is off and alignPressed keeps its previous value.
        m_states->alignEnabled.fill(0);
        return;
    }
    setRow(CellRow);
    // Index 3 is left out here because it depends on the cell's row, checked below.
    for (const int button : {0, 1, 2, 4, 5, 6})
        m_states->alignEnabled[button] = 1;
    const QString align = cell->getAttribute(QStringLiteral("align"));
    // A missing align counts as left; any other unknown value leaves alignPressed as it was.
    if (align.isEmpty() || align == QLatin1String("left"))
        m_states->alignPressed = 0;
    else if (align == QLatin1String("center"))
        m_states->alignPressed = 1;
    else if (align == QLatin1String("right"))
        m_states->alignPressed = 2;
    const HtmlNode *row = EditorSelection::require(cell->parentElement());
    // Button 3 is enabled only when the cell's row is not of class header.
    m_states->alignEnabled[3] = row->getAttribute(QStringLiteral("className")) != QLatin1String("header");
    m_states->caption = QStringLiteral("TABLE");
}

void SelectionAnalysis::tableCaption()
{
    const HtmlNode *element = m_selection.requireElement();
    const HtmlNode *holder = element->parentNode();
    // A caption is an EM whose parent node has the title "table". holder is tested first because
    // an element may have no parent node.
    if (element->tagName() == QLatin1String("EM") && holder
        && holder->getAttribute(QStringLiteral("title")) == QLatin1String("table")) {
        setRow(CaptionRow);
        m_states->caption = QStringLiteral("TABLE");
    }
}
