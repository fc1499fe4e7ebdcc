/*
 * Splits a word into lead, core and trail by trimming non-word characters from both ends; letters,
 * digits and marks count as word characters.
 */
#include "editor/SpellingWord.h"

namespace {

bool isWordCharacter(QChar character)
{
    return character.isLetterOrNumber() || character.isMark();
}

} // namespace

SpellingWord::SpellingWord(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && !isWordCharacter(text.at(start)))
        ++start;
    qsizetype end = text.size();
    // end stops at start, so punctuation alone is all lead: "..." gives an empty core and an empty
    // trail.
    while (end > start && !isWordCharacter(text.at(end - 1)))
        --end;
    lead = text.left(start);
    core = text.mid(start, end - start);
    trail = text.mid(end);
}

QString SpellingWord::replaced(const QString &replacement) const
{
    return lead + replacement + trail;
}
