#pragma once

#include "platform/words/SynonymInfo.h"

#include <QString>
#include <QStringList>

class SpellingDictionary;
class Thesaurus;

// The spelling and thesaurus service of both programs, in place of the word
// processor's: languages are the word processor's language identifiers
// (1033, 1031 ...), which a table turns into dictionary names (en_US, de_DE
// ...). Spelling comes from Hunspell's "<name>.aff" and "<name>.dic",
// meanings, synonyms and antonyms from MyThes' "th_<name>_v2.idx"/".dat" (or
// "th_<name>.idx"/".dat"), found in lists of folders. A dictionary is loaded
// on first use and kept for the life of the program.
class WordTools
{
public:
    // The dictionary name of a language; empty when the table has none.
    static QString dictionaryName(int languageId);

    static QStringList spellingFolders();
    static QStringList thesaurusFolders();
    // Looks for dictionaries in other folders (tests); drops those loaded.
    static void setFolders(const QStringList &spelling, const QStringList &thesaurus);
    // The system's folders again.
    static void resetFolders();

    // The language's spelling dictionary; nullptr when it is not installed.
    static SpellingDictionary *ActiveSpellingDictionary(int languageId);
    // The language's thesaurus; nullptr when it is not installed.
    static Thesaurus *ActiveThesaurus(int languageId);
    // The thesaurus entry of the word, else of the first of its stems (from
    // the language's spelling dictionary) that has one; empty when the
    // language has no thesaurus.
    static SynonymInfo synonymInfo(const QString &word, int languageId);
};
