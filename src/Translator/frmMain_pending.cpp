// Procedures of Translator's main window whose work is not built yet: the
// commands and controls that call them exist, and each does nothing until
// its work is built in a file of its own concern (the definition then moves
// there).
#include "Translator/frmMain.h"

namespace translator {

// Title translation.
void frmMain::TranslateBookTitle() {}
void frmMain::TranslateChapterTitle() {}
void frmMain::TranslateTopicTitle() {}

} // namespace translator
