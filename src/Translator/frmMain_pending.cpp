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
void frmMain::ClearBoxes() {}
void frmMain::LockBoxes(bool) {}

// The editing view: box pairs, scrolling, marked text, find, word tools.
void frmMain::ArrangeBoxes(int) {}
void frmMain::ShiftPictures(int) {}
void frmMain::SetVerticalScroll() {}
void frmMain::SetHorizontalScroll() {}
void frmMain::MakeTextBold() {}
void frmMain::FindText() {}
void frmMain::SpellCheck() {}
void frmMain::ShowSynonyms() {}
void frmMain::ShowAntonyms() {}

// Previews.
void frmMain::ShowPreview(const QString &, HtmlEditControl *) {}
void frmMain::ShowMessagePage(const QString &, HtmlEditControl *) {}

// Title translation.
void frmMain::TranslateBookTitle() {}
void frmMain::TranslateChapterTitle() {}
void frmMain::TranslateTopicTitle() {}

} // namespace translator
