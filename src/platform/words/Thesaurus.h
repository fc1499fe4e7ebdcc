#pragma once

#include "platform/words/DictionaryEncoding.h"
#include "platform/words/SynonymInfo.h"

#include <QString>

#include <memory>

class MyThes;

// One MyThes thesaurus (its .idx and .dat files). Its entries mark antonyms
// "(antonym)" and other relations "(similar term)", "(generic term)" ...
class Thesaurus
{
public:
    Thesaurus(const QString &indexFile, const QString &dataFile);
    ~Thesaurus();
    Thesaurus(const Thesaurus &) = delete;
    Thesaurus &operator=(const Thesaurus &) = delete;

    // The entry of the word as written; no meanings when there is none.
    SynonymInfo lookUp(const QString &word) const;

private:
    std::unique_ptr<MyThes> m_mythes;
    DictionaryEncoding m_encoding;
};
