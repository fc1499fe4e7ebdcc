// The word tools of Author's main window: spelling, synonyms and antonyms of
// the shown topic, in the project's main language.
#include "Author/frmMain.h"

#include "editor/HtmlSpellCheck.h"
#include "editor/ThesaurusTool.h"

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
    ThesaurusTool(Kind, abbrev, CurrentProject.getLanguageName(abbrev), this).Show(*dEdit);
}

} // namespace author
