#pragma once

#include <QString>

// What the clipboard holds for a paste into the page: its plain text, or,
// where another program put HTML there alone, the text of that HTML.
namespace ClipboardText {

// The clipboard holds text or HTML to paste.
bool available();
// The text to paste; empty when there is none.
QString text();

} // namespace ClipboardText
