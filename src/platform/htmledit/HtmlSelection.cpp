/*
 * Reads the control's current selection on each call and wraps it as a range; empty() asks the
 * page to clear it.
 */
#include "platform/htmledit/HtmlSelection.h"

#include "platform/htmledit/HtmlEditControl.h"

QString HtmlSelection::type() const
{
    return m_control->currentSelection().type;
}

HtmlTextRange HtmlSelection::createRange() const
{
    const auto &selection = m_control->currentSelection();
    if (!selection.hasRange)
        return {};
    return HtmlTextRange(m_control, selection.start, selection.end);
}

HtmlControlRange HtmlSelection::createControlRange() const
{
    const auto &selection = m_control->currentSelection();
    if (selection.type != QLatin1String("Control") || !selection.hasRange)
        return {};
    // A control selection brackets one object: the child of the start node at the start offset.
    return HtmlControlRange(selection.start.node->childAt(selection.start.offset));
}

void HtmlSelection::empty()
{
    m_control->call(QStringLiteral("emptySelection"));
}
