#pragma once

#include <QString>
#include <QStringList>

// What the clipboard holds for a paste into the page: its plain text, or,
// where another program put HTML there alone, the text of that HTML.
namespace ClipboardText {

// The clipboard holds text or HTML to paste.
bool available();
// The text to paste; empty when there is none.
QString text();
// The HTML the clipboard holds besides its text; empty when none.
QString html();
// The text of each item of the lists the HTML holds, nested ones in their
// turn; none unless the HTML holds nothing but lists.
QStringList listItems(const QString &html);

} // namespace ClipboardText
