#pragma once

#include <QString>

// The four output kinds, in the order of the properties dialog's tabs and
// of every indexed control.
namespace OutputKind {

enum Kind { HTMLHelp = 0, PDF = 1, HTML = 2, HTMLFrames = 3 };
constexpr int Count = 4;

// "HH", "PDF", "HTML", "HTMLFrames": how the output dialog names a kind to
// the properties dialog.
QString propertiesKey(int kind);
// "htmlhelp", "pdf", "html", "htmlchunk": the kind of an output run.
QString runKind(int kind);
// "HTML Help", "PDF", "HTML", "HTML (frames)": the kind's option button and tab.
QString caption(int kind);
// The kind of a properties key (exact case); -1 for any other text.
int fromPropertiesKey(const QString &key);

} // namespace OutputKind
