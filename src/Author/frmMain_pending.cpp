// Handlers of commands whose work is not built yet: their menu items and
// buttons exist, the enabling sets switch them, and each does nothing until
// its command is built in a file of its own concern (the definition then
// moves there).
#include "Author/frmMain.h"

namespace author {

// Chapter and book pop-ups.
void frmMain::mnuInsertBook_Click() {}

} // namespace author
