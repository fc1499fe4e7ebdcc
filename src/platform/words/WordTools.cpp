/*
 * Turns language identifiers into dictionary names through a fixed table, then loads Hunspell and
 * MyThes dictionaries from two folder lists into one function-local registry.
 * ActiveSpellingDictionary and ActiveThesaurus both go through loaded(), which returns a cached
 * dictionary by name or asks findPair for its two files and caches the result only when both are
 * found. setFolders swaps the lists and empties both caches. synonymInfo uses both: the thesaurus
 * entry of the word, else of one of its spelling stems.
 */
#include "platform/words/WordTools.h"

#include "platform/words/SpellingDictionary.h"
#include "platform/words/Thesaurus.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <map>
#include <memory>

namespace {

// The languages of the installed language list.
const QHash<int, QString> dictionaryNames = {
    {1029, QStringLiteral("cs_CZ")}, {1030, QStringLiteral("da_DK")}, {1031, QStringLiteral("de_DE")},
    {1033, QStringLiteral("en_US")}, {1035, QStringLiteral("fi_FI")}, {1036, QStringLiteral("fr_FR")},
    {1038, QStringLiteral("hu_HU")}, {1040, QStringLiteral("it_IT")}, {1043, QStringLiteral("nl_NL")},
    {1044, QStringLiteral("nb_NO")}, {1045, QStringLiteral("pl_PL")}, {1048, QStringLiteral("ro_RO")},
    {1049, QStringLiteral("ru_RU")}, {1050, QStringLiteral("hr_HR")}, {1051, QStringLiteral("sk_SK")},
    {1053, QStringLiteral("sv_SE")}, {1058, QStringLiteral("uk_UA")}, {1060, QStringLiteral("sl_SI")},
    {2070, QStringLiteral("pt_PT")}, {3082, QStringLiteral("es_ES")},
};

// Searched in this order: the first folder holding both files wins, even when a later one also has
// them.
const QStringList systemSpellingFolders = {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell"),
                                           QStringLiteral("/usr/share/myspell/dicts")};
const QStringList systemThesaurusFolders = {QStringLiteral("/usr/share/mythes")};

// The folder lists start as the system ones; each map owns the dictionaries loaded under their
// names until setFolders clears it.
struct Registry
{
    QStringList spellingFolders = systemSpellingFolders;
    QStringList thesaurusFolders = systemThesaurusFolders;
    std::map<QString, std::unique_ptr<SpellingDictionary>> spelling;
    std::map<QString, std::unique_ptr<Thesaurus>> thesauri;
};

// A function-local static, built on first use rather than during static initialisation.
Registry &registry()
{
    static Registry instance;
    return instance;
}

// The first folder holding both files "<stem><first>" and "<stem><second>":
// their paths; empty when none does.
std::pair<QString, QString> findPair(const QStringList &folders, const QString &stem, const QString &first,
                                     const QString &second)
{
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QString a = dir.filePath(stem + first);
        const QString b = dir.filePath(stem + second);
        // Both must be regular files; a folder with only one of them, or with a directory of that
        // name, is passed over.
        if (QFileInfo(a).isFile() && QFileInfo(b).isFile())
            return {a, b};
    }
    // A pair of null strings; callers test only first.isEmpty().
    return {};
}

// The loaded dictionary of the name, loading it when its files are found.
template<typename Dictionary, typename Finder>
Dictionary *loaded(std::map<QString, std::unique_ptr<Dictionary>> &cache, const QString &name, Finder find)
{
    // A language missing from the table gives an empty name: nothing is searched or cached.
    if (name.isEmpty())
        return nullptr;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second.get();
    // A failed search is not cached, so each later call for that name searches the folders again.
    const auto [first, second] = find(name);
    if (first.isEmpty())
        return nullptr;
    // emplace returns the new entry's iterator; the map owns the dictionary and the caller gets a
    // plain pointer.
    return cache.emplace(name, std::make_unique<Dictionary>(first, second)).first->second.get();
}

} // namespace

QString WordTools::dictionaryName(int languageId)
{
    // QHash::value gives a default, empty QString for an identifier not in the table.
    return dictionaryNames.value(languageId);
}

QStringList WordTools::spellingFolders()
{
    return registry().spellingFolders;
}

QStringList WordTools::thesaurusFolders()
{
    return registry().thesaurusFolders;
}

void WordTools::setFolders(const QStringList &spelling, const QStringList &thesaurus)
{
    Registry &state = registry();
    state.spellingFolders = spelling;
    state.thesaurusFolders = thesaurus;
    // Clearing destroys the loaded dictionaries, so pointers returned earlier must not be used
    // after this.
    state.spelling.clear();
    state.thesauri.clear();
}

void WordTools::resetFolders()
{
    setFolders(systemSpellingFolders, systemThesaurusFolders);
}

SpellingDictionary *WordTools::ActiveSpellingDictionary(int languageId)
{
    Registry &state = registry();
    // For en_US, en_US.aff and en_US.dic must sit in the same folder.
    return loaded(state.spelling, dictionaryName(languageId), [&](const QString &name) {
        return findPair(state.spellingFolders, name, QStringLiteral(".aff"), QStringLiteral(".dic"));
    });
}

Thesaurus *WordTools::ActiveThesaurus(int languageId)
{
    Registry &state = registry();
    return loaded(state.thesauri, dictionaryName(languageId), [&](const QString &name) {
        // The _v2 names are sought in every folder before the plain ones: th_en_US_v2.idx in the
        // last folder beats th_en_US.idx in the first.
        const auto versioned = findPair(state.thesaurusFolders, QStringLiteral("th_") + name + QStringLiteral("_v2"),
                                        QStringLiteral(".idx"), QStringLiteral(".dat"));
        return versioned.first.isEmpty()
                   ? findPair(state.thesaurusFolders, QStringLiteral("th_") + name, QStringLiteral(".idx"),
                              QStringLiteral(".dat"))
                   : versioned;
    });
}

SynonymInfo WordTools::synonymInfo(const QString &word, int languageId)
{
    // Without a thesaurus no stems are tried, even when a spelling dictionary is installed.
    const Thesaurus *thesaurus = ActiveThesaurus(languageId);
    if (!thesaurus)
        return {};
    SynonymInfo info = thesaurus->lookUp(word);
    if (info.MeaningCount() > 0)
        return info;
    if (const SpellingDictionary *spelling = ActiveSpellingDictionary(languageId)) {
        // Stems are tried in the order the dictionary gives them; a stem equal to the word is
        // skipped, as it was looked up already.
        for (const QString &stem : spelling->stems(word)) {
            if (stem != word && (info = thesaurus->lookUp(stem)).MeaningCount() > 0)
                return info;
        }
    }
    // Neither the word nor any stem had an entry, or no spelling dictionary was found.
    return {};
}
