/*
 * Finds a language's word-processor codes in langs.xml, picks the first code whose dictionary for
 * the tool is installed, and gives the tools their shared messages. FindWordLanguage converts each
 * ";"-separated code with languageId and stops at the first one that hasDictionary accepts. When
 * no code matches, it tells the user which dictionary is needed and answers 0.
 */
#include "editor/mWordTools.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/words/WordTools.h"
#include "store/LanguageList.h"

namespace mWordTools {

namespace {

bool hasDictionary(WordTool tool, int languageId)
{
    // Spelling asks for a spelling dictionary; both thesaurus tools share the thesaurus check.
    return tool == WordTool::Spelling ? WordTools::ActiveSpellingDictionary(languageId) != nullptr
                                      : WordTools::ActiveThesaurus(languageId) != nullptr;
}

int languageId(const QString &code)
{
    bool ok = false;
    // Blanks around a code are allowed: "1031; 2055" gives 1031 and 2055. An empty code, such as
    // the one after a trailing ";", is not a number and throws.
    const int id = code.trimmed().toInt(&ok);
    if (!ok)
        throw VellumorError(VellumorError::TypeMismatch, QStringLiteral("A word language code is not a number."));
    return id;
}

// " (Hunspell de_DE)": the dictionary the first known code would need.
QString missingDictionary(WordTool tool, const QList<int> &ids)
{
    // The first id with a known dictionary name is the one named, even when it is not the first
    // code.
    for (int id : ids) {
        const QString name = WordTools::dictionaryName(id);
        if (!name.isEmpty())
            return (tool == WordTool::Spelling ? QStringLiteral(" (Hunspell ") : QStringLiteral(" (MyThes ")) + name
                   + QLatin1Char(')');
    }
    return {};
}

} // namespace

QString GetWordLanguageCodes(const QString &abbrev)
{
    LanguageList list;
    if (!list.Load(LanguageList::path())) {
        dialogs().msgBox(LanguageList::DamagedMessage, Dialogs::Exclamation);
        return {};
    }
    for (const XmlNode &language : list.entries()) {
        if (LanguageList::FindChild(language, QStringLiteral("abbrev")).text() != abbrev)
            continue;
        const QString codes = LanguageList::FindChild(language, QStringLiteral("wordcode")).text();
        // A matching language with no codes does not end the search, so a later entry with the
        // same abbreviation can still answer.
        if (!codes.isEmpty())
            return codes;
    }
    return {};
}

int FindWordLanguage(WordTool tool, const QString &codes, const QString &languageName)
{
    QList<int> ids;
    if (!codes.isEmpty()) {
        for (const QString &code : codes.split(QLatin1Char(';'))) {
            // Each id tried is kept, so the message below can name the dictionary of the first one
            // that has a name.
            ids << languageId(code);
            if (hasDictionary(tool, ids.last()))
                return ids.last();
        }
    }
    dialogs().msgBox(QStringLiteral("You don't have installed ") + languageName + QStringLiteral(" dictionary")
                         + missingDictionary(tool, ids) + QStringLiteral("! ") + NotAvailableMessage(tool),
                     Dialogs::Exclamation);
    return 0;
}

QString NotAvailableMessage(WordTool tool)
{
    switch (tool) {
    case WordTool::Spelling:
        return QStringLiteral("Spell checking is not available!");
    case WordTool::Synonyms:
        return QStringLiteral("Synonyms are not available!");
    case WordTool::Antonyms:
        // Falls through to the final return, which every value other than the two cases above also
        // reaches.
        break;
    }
    return QStringLiteral("Antonyms are not available!");
}

void Guarded(WordTool tool, const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &) {
        dialogs().msgBox(NotAvailableMessage(tool), Dialogs::Exclamation);
    }
}

} // namespace mWordTools
