#pragma once

#include <QString>

class ContextHelpForms;

// The context-help map "helpcontextid.xml" of a project: one line of
// UTF-16 LE text after a byte-order mark, its document type inline, one
// "form" element per record in the collection's order.
namespace ContextHelpMap {

// The map of the project folder (ending in "/").
QString path(const QString &projectFolder);
// The file's whole text for forms; names, captions and numbers escaped, so
// a text holding "&", "<" or ">" reads back the same.
QString text(const ContextHelpForms &forms);
// Reads the map at path into forms (nothing when there is no file).
// False after a parse error, which the user has been shown; forms then
// hold what was read before it. Forms named twice are kept once, and the
// user is told which were left out.
bool read(const QString &path, ContextHelpForms &forms);

} // namespace ContextHelpMap
