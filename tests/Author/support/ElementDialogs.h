#pragma once

#include "common/ScriptedDialogs.h"

#include <QString>

// Answers for the element toolbar's dialogs, written as one line of text:
//   link   "web <address>|<text>" or "local <topic or anchor key>"
//   image  "image <file>|<format>|<scale>|<caption>|<optBoth, optOnline or optPrint>"
//   table  "table <rows>|<columns>|<header 0 or 1>|<border 0 or 1>|<caption>"
//   any    "Cancel" (its button) or "frame" (closed by its window frame)
// shown receives what the dialog presented on entry, in the same form
// (a link dialog without preset values: "web |"; a table dialog: "table").
namespace ElementDialogs {

ScriptedDialogs::FormScript answer(QString &shown, const QString &line);

} // namespace ElementDialogs
