// The word tools of Author's main window: spelling, synonyms and antonyms of
// the shown topic, in the project's main language. Each run is one gesture:
// the words it replaced go back with one undo.
#include "Author/frmMain.h"

#include "editor/HtmlSpellCheck.h"
#include "editor/ThesaurusTool.h"
#include "platform/htmledit/HtmlEditControl.h"

namespace author {

void frmMain::mnuSpelling_Click()
{
    SpellCheck();
}

void frmMain::mnuSynonyms_Click()
{
    ShowSynonyms();
}

void frmMain::mnuAntonyms_Click()
{
    ShowAntonyms();
}

void frmMain::SpellCheck()
{
    const QString abbrev = CurrentProject.GetMainLangAbbrev();
    const HtmlEditControl::Gesture gesture(*dEdit);
    HtmlSpellCheck(*dEdit, this).SpellCheck(abbrev, CurrentProject.getLanguageName(abbrev));
}

void frmMain::ShowSynonyms()
{
    ShowThesaurus(WordTool::Synonyms);
}

void frmMain::ShowAntonyms()
{
    ShowThesaurus(WordTool::Antonyms);
}

void frmMain::ShowThesaurus(WordTool Kind)
{
    const QString abbrev = CurrentProject.GetMainLangAbbrev();
    const HtmlEditControl::Gesture gesture(*dEdit);
    ThesaurusTool(Kind, abbrev, CurrentProject.getLanguageName(abbrev), this).Show(*dEdit);
}

} // namespace author
