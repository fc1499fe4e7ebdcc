#pragma once

#include "platform/htmledit/HtmlControlRange.h"
#include "platform/htmledit/HtmlTextRange.h"

#include <QString>

class HtmlEditControl;

// The selection of the editing control's page, current when read.
class HtmlSelection
{
public:
    explicit HtmlSelection(HtmlEditControl *control)
        : m_control(control)
    {
    }

    // "None" (a caret or nothing), "Text" or "Control".
    QString type() const;
    // The selection as a text range; null when the page has no selection.
    HtmlTextRange createRange() const;
    // The selected object; null unless the type is "Control".
    HtmlControlRange createControlRange() const;
    // Removes the selection from the page.
    void empty();

private:
    HtmlEditControl *m_control;
};
