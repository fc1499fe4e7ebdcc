#pragma once

#include "platform/htmledit/HtmlDomError.h"

#include <QString>
#include <QtGlobal>

namespace author {

// Runs a command on the editing page. A command the page refuses has
// nothing to tell the user: it does nothing.
template<typename Command>
void onPage(Command command)
{
    try {
        command();
    } catch (const HtmlDomError &error) {
        qWarning("An editing command was refused: %s", qPrintable(error.description()));
    }
}

} // namespace author
