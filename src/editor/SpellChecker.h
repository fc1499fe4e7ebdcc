#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class SpellingDictionary;

// One spelling check: the dictionary of its language and the questions put
// to the writer in frmSpellCheck. The editor's walk and Translator's text
// boxes both check through it.
class SpellChecker
{
public:
    SpellChecker(const SpellingDictionary &dictionary, QWidget *owner);

    // True when every word of the text (split at white space, without the
    // punctuation around it) is spelt correctly.
    bool CheckSpelling(const QString &text) const;
    // Shows frmSpellCheck with the text to mend and the page around it:
    // the answer is "" (skip), the replacement, or frmSpellCheck::StopAnswer. A single word
    // comes with the dictionary's suggestions.
    QString Ask(const QString &text, const QString &page) const;
    // A selected text, checked as one piece: when it is misspelt, the writer
    // is asked about it without the punctuation around it (SpellingWord's
    // core); what is to replace that core, or none to leave it as it is.
    std::optional<QString> Correction(const QString &text) const;

    // The dialog's page: the text with the misspelt one marked. Text is
    // escaped, so it shows as written and the page loads nothing.
    static QString TextPage(const QString &text);
    // The words joined by single blanks, the checked part of word markedWord
    // marked.
    static QString WordsPage(const QStringList &words, int markedWord);

private:
    static QString Page(const QString &body);

    const SpellingDictionary &m_dictionary;
    QWidget *m_owner;
};
