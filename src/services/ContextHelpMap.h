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
// Reads the map at path into forms (nothing when there is no file), as
// the map is read (markRead). False after a parse error, which the user
// has been shown; forms then hold what was read before it. Forms named
// twice are kept once, and the user is told which were left out.
bool read(const QString &path, ContextHelpForms &forms);
// The same for a write that holds the map's lock: nothing is told but a
// parse error, which waits until no lock is held.
bool readForChange(const QString &path, ContextHelpForms &forms);
// Applies to now, the map as its file has it now, what was changed in
// forms since they were read, form by form (their names, letter case not
// counting): a form edited takes the place of its record in now, a form
// deleted leaves now, a new one is appended; every other record of now
// stays as it is. Raises StoreError::Refused, saying which form and what
// happened to it, where another program added, changed or deleted a form
// that was changed here too.
void merge(ContextHelpForms &now, const ContextHelpForms &forms);

} // namespace ContextHelpMap
