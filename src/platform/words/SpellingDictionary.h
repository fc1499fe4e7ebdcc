#pragma once

#include "platform/words/DictionaryEncoding.h"

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// One Hunspell dictionary (its .aff and .dic files), the spelling dictionary
// of a language: the word processor's active spelling dictionary.
class SpellingDictionary
{
public:
    SpellingDictionary(const QString &affixFile, const QString &dictionaryFile);
    ~SpellingDictionary();
    SpellingDictionary(const SpellingDictionary &) = delete;
    SpellingDictionary &operator=(const SpellingDictionary &) = delete;

    // True when the word is spelt correctly.
    bool CheckSpelling(const QString &word) const;
    // Hunspell's suggestions, in its order.
    QStringList GetSpellingSuggestions(const QString &word) const;
    // The dictionary forms the word is made from ("walked" gives "walk").
    QStringList stems(const QString &word) const;

private:
    QStringList decoded(const std::vector<std::string> &words) const;

    std::unique_ptr<Hunspell> m_hunspell;
    DictionaryEncoding m_encoding;
};
