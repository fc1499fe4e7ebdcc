// Handlers of commands whose work is not built yet: their menu items and
// buttons exist, the enabling sets switch them, and each does nothing until
// its command is built in a file of its own concern (the definition then
// moves there).
#include "Author/frmMain.h"

namespace author {

// Showing and saving topics, the topic pop-up.
bool frmMain::mnuSave_Click() { return false; }
void frmMain::mnuInsertTopicBefore_Click() {}
void frmMain::mnuInsertTopicAfter_Click() {}
void frmMain::mnuDeleteTopic_Click() {}
void frmMain::mnuComplete_Click() {}
void frmMain::mnuIndex_Click() {}

// Chapter and book pop-ups.
void frmMain::mnuInsertChapterBefore_Click() {}
void frmMain::mnuInsertChapterAfter_Click() {}
void frmMain::mnuInsertChapter_Click() {}
void frmMain::mnuInsertTopic_Click() {}
void frmMain::mnuDeleteChapter_Click() {}
void frmMain::mnuChapterProperties_Click() {}
void frmMain::mnuInsertBook_Click() {}
void frmMain::mnuInsertChapterToBook_Click() {}
void frmMain::mnuDeleteBook_Click() {}
void frmMain::mnuBookProperties_Click() {}

} // namespace author
