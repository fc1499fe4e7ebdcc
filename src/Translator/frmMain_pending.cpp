// Procedures of Translator's main window whose work is not built yet: the
// commands and controls that call them exist, and each does nothing until
// its work is built in a file of its own concern (the definition then moves
// there).
#include "Translator/frmMain.h"

namespace translator {

// Topics: selection, loading into the boxes, saving.
void frmMain::clickOnTopic(TreeNode *) {}
void frmMain::OpenTopic(TreeNode *, const QString &) {}
void frmMain::ReloadTopic() {}
void frmMain::PrepareTopic() {}
bool frmMain::SaveTopic(const QString &) { return false; }
void frmMain::StoreBoxes() {}

// Title translation.
void frmMain::TranslateBookTitle() {}
void frmMain::TranslateChapterTitle() {}
void frmMain::TranslateTopicTitle() {}

} // namespace translator
