/*
 * Wraps one Hunspell object: each word is encoded into the dictionary's own character set, passed
 * to Hunspell, and its answers decoded back into QStrings.
 */
#include "platform/words/SpellingDictionary.h"

#include <QFile>

#include <hunspell/hunspell.hxx>

// The encoding is read from the Hunspell object, which is built first because m_hunspell is
// declared before m_encoding.
SpellingDictionary::SpellingDictionary(const QString &affixFile, const QString &dictionaryFile)
    : m_hunspell(std::make_unique<Hunspell>(QFile::encodeName(affixFile).constData(),
                                            QFile::encodeName(dictionaryFile).constData()))
    , m_encoding(QString::fromLatin1(m_hunspell->get_dic_encoding()))
{
}

SpellingDictionary::~SpellingDictionary() = default;

bool SpellingDictionary::CheckSpelling(const QString &word) const
{
    const std::optional<QByteArray> bytes = m_encoding.encode(word);
    // A word the set cannot write cannot stand in the dictionary, so it counts as misspelt.
    return bytes && m_hunspell->spell(bytes->toStdString());
}

QStringList SpellingDictionary::GetSpellingSuggestions(const QString &word) const
{
    const std::optional<QByteArray> bytes = m_encoding.encode(word);
    // Such a word gets no suggestions, and below no stems.
    return bytes ? decoded(m_hunspell->suggest(bytes->toStdString())) : QStringList();
}

QStringList SpellingDictionary::stems(const QString &word) const
{
    const std::optional<QByteArray> bytes = m_encoding.encode(word);
    return bytes ? decoded(m_hunspell->stem(bytes->toStdString())) : QStringList();
}

QStringList SpellingDictionary::decoded(const std::vector<std::string> &words) const
{
    QStringList result;
    for (const std::string &word : words)
        result << m_encoding.decode(word);
    return result;
}
