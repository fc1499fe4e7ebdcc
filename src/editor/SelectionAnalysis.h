#pragma once

#include "editor/EditorSelection.h"
#include "editor/ElementButtonStates.h"

#include <QString>

class HtmlEditControl;

// Works out in which kind of element the selection lies and what the element
// toolbar, the element label and the table toolbar show for it. It only reads
// the page.
class SelectionAnalysis
{
public:
    explicit SelectionAnalysis(HtmlEditControl &control);

    // The steps in order, each writing into states over what the earlier ones
    // wrote. A failing operation throws HtmlDomError; states then holds what
    // the steps before it decided.
    void run(ElementButtonStates &states);

private:
    enum Row { TitleRow, ParagraphRow, NoteRow, BoldRow, HeaderRow, ListRow, LinkRow, AnchorRow, ImageRow, CellRow, CaptionRow };

    void setRow(Row row);
    bool latched(int command);
    void title();
    void paragraph();
    void note();
    void bold();
    void header();
    void headerInOneBlock();
    void list(int command, ElementButtonStates::Button button);
    void linkOrAnchor();
    void image();
    void outputMarkers();
    void tableCell();
    void tableCaption();
    void noteParagraph();

    HtmlEditControl &m_control;
    EditorSelection m_selection;
    ElementButtonStates *m_states = nullptr;
    QString m_blockFormat;
};
