/*
 * Checks text against one SpellingDictionary and, for misspelt text, asks the writer through
 * frmSpellCheck. The dialog shows an escaped HTML page in which the checked part sits in a
 * highlighted a element. Correction ties the steps together: CheckSpelling, then Ask with the core
 * and TextPage.
 */
#include "editor/SpellChecker.h"

#include "editor/SpellingWord.h"
#include "editor/frmSpellCheck.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/words/SpellingDictionary.h"
#include "store/cString.h"
#include "store/mCommon.h"

#include <QRegularExpression>

namespace {

const QRegularExpression whiteSpace(QStringLiteral("\\s+"));

QString marked(const QString &text)
{
    return QStringLiteral("<a>") + mCommon::EscapeXml(text) + QStringLiteral("</a>");
}

} // namespace

SpellChecker::SpellChecker(const SpellingDictionary &dictionary, QWidget *owner)
    : m_dictionary(dictionary)
    , m_owner(owner)
{
}

bool SpellChecker::CheckSpelling(const QString &text) const
{
    for (const QString &piece : text.split(whiteSpace, Qt::SkipEmptyParts)) {
        const QString core = SpellingWord(piece).core;
        // Pieces made only of punctuation have an empty core and are not looked up, and empty text
        // checks as correct.
        if (!core.isEmpty() && !m_dictionary.CheckSpelling(core))
            return false;
    }
    return true;
}

QString SpellChecker::Ask(const QString &text, const QString &page) const
{
    cString answer;
    // The answer starts as the text itself, and the function returns whatever answer holds after
    // the modal dialog closes.
    answer.setTextString(text);
    frmSpellCheck form(m_owner);
    form.FixedWord(answer);
    form.HTMLText(page);
    if (!text.contains(whiteSpace)) {
        for (const QString &suggestion : m_dictionary.GetSpellingSuggestions(text))
            form.AddSugestion(suggestion);
    }
    dialogs().showModal(form);
    return answer.TextString();
}

std::optional<QString> SpellChecker::Correction(const QString &text) const
{
    if (CheckSpelling(text))
        return std::nullopt;
    const QString answer = Ask(SpellingWord(text).core, TextPage(text));
    // Both an empty answer (skip) and the stop answer mean the text is left as it is.
    if (answer.isEmpty() || answer == frmSpellCheck::StopAnswer)
        return std::nullopt;
    return answer;
}

QString SpellChecker::TextPage(const QString &text)
{
    return Page(marked(text));
}

QString SpellChecker::WordsPage(const QStringList &words, int markedWord)
{
    QStringList parts;
    for (int index = 0; index < words.size(); ++index) {
        const SpellingWord word(words.at(index));
        // Only the marked word's core goes inside the highlight; its punctuation and every other
        // word are escaped plainly. A markedWord outside the list marks nothing.
        parts << (index == markedWord ? mCommon::EscapeXml(word.lead) + marked(word.core) + mCommon::EscapeXml(word.trail)
                                      : mCommon::EscapeXml(words.at(index)));
    }
    return Page(parts.join(QLatin1Char(' ')));
}

QString SpellChecker::Page(const QString &body)
{
    // The style colours the a elements, and that is how the checked part is highlighted.
    return QStringLiteral("<html><head><style type=\"text/css\">a {background-color: #ADD0FC}</style></head><body><p>")
           + body + QStringLiteral("</p></body></html>");
}
