#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The thesaurus answer for one word: its meanings, the synonyms of each
// meaning and the antonyms of all meanings. Lists are numbered from 1, as the
// word tools count them.
class SynonymInfo
{
public:
    struct Meaning
    {
        QString text;
        QStringList synonyms;
    };

    SynonymInfo() = default;
    SynonymInfo(QList<Meaning> meanings, QStringList antonyms)
        : m_meanings(std::move(meanings))
        , m_antonyms(std::move(antonyms))
    {
    }

    int MeaningCount() const { return int(m_meanings.size()); }
    QStringList MeaningList() const
    {
        QStringList texts;
        for (const Meaning &meaning : m_meanings)
            texts << meaning.text;
        return texts;
    }
    // Empty for a number outside 1 .. MeaningCount().
    QStringList SynonymList(int meaning) const
    {
        return meaning >= 1 && meaning <= MeaningCount() ? m_meanings.at(meaning - 1).synonyms : QStringList();
    }
    QStringList AntonymList() const { return m_antonyms; }

private:
    QList<Meaning> m_meanings;
    QStringList m_antonyms;
};
