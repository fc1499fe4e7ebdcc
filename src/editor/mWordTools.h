#pragma once

#include "editor/WordTool.h"

#include <QString>

#include <functional>

// What the word tools of both programs share: the word-processor language
// codes of a language, the language of a tool, and the tools' messages.
namespace mWordTools {

// The "wordcode" text of the first language of the program folder's
// "langs.xml" whose "abbrev" is abbrev: identifiers separated by ";".
// "" when none matches or it has no codes; a list that does not load, or whose
// root is not "langs", is reported as damaged and gives "".
QString GetWordLanguageCodes(const QString &abbrev);

// The first language of the codes that has the tool's dictionary (spelling:
// Hunspell, the thesaurus tools: MyThes). 0 when none has, after telling the
// user that the language (languageName) has none. A code that is not a
// number throws VellumorError.
int FindWordLanguage(WordTool tool, const QString &codes, const QString &languageName);

// "Spell checking is not available!" and its kin.
QString NotAvailableMessage(WordTool tool);

// Runs the tool's work; any failure is shown as the tool's message and ends it.
void Guarded(WordTool tool, const std::function<void()> &work);

} // namespace mWordTools
