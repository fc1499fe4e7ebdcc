#pragma once

#include <QString>

// A word as the text holds it, split into the part that is checked and the
// punctuation around it, which a replacement keeps: "(wrld)," is "(",
// "wrld" and "),".
struct SpellingWord
{
    QString lead;
    QString core;
    QString trail;

    explicit SpellingWord(const QString &text);
    // The word with another core and its own punctuation.
    QString replaced(const QString &replacement) const;
};
