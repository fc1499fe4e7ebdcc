#pragma once

#include <QString>
#include <QtGlobal>

// The programs' own help call: the page of a context number, or the
// contents for 0, of the help laid out beside the compiled help file.
namespace HtmlHelp {

// Shows the framed help in the user's language in the help window; the
// compiled file instead when compiledPreferred and the desktop has a viewer
// for it (it opens at its default topic). A missing file is told by name.
void show(const QString &compiledFile, qint32 contextId, bool compiledPreferred);

} // namespace HtmlHelp
