/*
 * Runs spell checking and thesaurus lookups on the translator's text boxes. SpellCheck finds the
 * dictionary language through mWordTools and builds one SpellChecker. It then checks the focused
 * box's selection as one piece, or walks the boxes with SpellCheckBox until the user stops. Words
 * are split at white space; a word the checker rejects is offered to the user with its neighbours,
 * and the answer replaces only its core, so leading and trailing punctuation keep their place. The
 * thesaurus path looks up the trimmed selection and writes the chosen word over it.
 */
#include "Translator/BoxWordTools.h"

#include "Translator/TextBox.h"
#include "editor/SpellChecker.h"
#include "editor/SpellingWord.h"
#include "editor/ThesaurusTool.h"
#include "editor/frmSpellCheck.h"
#include "editor/mWordTools.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/words/WordTools.h"

#include <QRegularExpression>
#include <QTextCursor>

namespace translator {

namespace {

const QChar Blank = QLatin1Char(' ');

struct Word
{
    int from;
    QString text;
};

// The words of a text, split at white space, with where each begins.
QList<Word> wordsOf(const QString &text)
{
    // Static so the pattern is compiled once; each match is a run of non-space characters, so
    // punctuation stays attached to its word.
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QList<Word> words;
    for (const QRegularExpressionMatch &match : word.globalMatch(text))
        words.append({int(match.capturedStart()), match.captured()});
    return words;
}

QStringList textsOf(const QList<Word> &words)
{
    QStringList texts;
    for (const Word &word : words)
        texts << word.text;
    return texts;
}

// The selection without a blank at its end; false when there is none.
bool trimmedSelection(TextBox &box)
{
    const QTextCursor cursor = box.textCursor();
    if (!cursor.hasSelection())
        return false;
    // Only one trailing blank is dropped; a selection of a single blank becomes empty, which gives
    // false.
    if (cursor.selectedText().endsWith(Blank))
        box.Select(cursor.selectionStart(), cursor.selectionEnd() - 1);
    return box.textCursor().hasSelection();
}

// Replaces the word's core (its punctuation stays as it is) in the format
// of the core's first character; false when the box refused.
bool replaceCore(TextBox &box, int wordFrom, const SpellingWord &word, const QString &answer)
{
    // The core starts after the lead: for "(word)," found at 10 with a one-character lead, the
    // core spans 11 to 15.
    const int from = wordFrom + int(word.lead.size());
    box.Select(from, from + int(word.core.size()));
    return box.ReplaceSelection(answer);
}

} // namespace

BoxWordTools::BoxWordTools(const QString &abbrev, const QString &languageName, QWidget *owner)
    : m_abbrev(abbrev)
    , m_languageName(languageName)
    , m_owner(owner)
{
}

void BoxWordTools::SpellCheck(const QList<TextBox *> &boxes, TextBox *focused)
{
    mWordTools::Guarded(WordTool::Spelling, [&] {
        const int languageId = mWordTools::FindWordLanguage(WordTool::Spelling, mWordTools::GetWordLanguageCodes(m_abbrev),
                                                            m_languageName);
        // A language id of 0 means none was found; the check ends without the closing message.
        if (!languageId)
            return;
        const SpellChecker checker(*WordTools::ActiveSpellingDictionary(languageId), m_owner);
        // A selection in the focused box takes the place of the whole walk and ends without the
        // closing message.
        if (focused && focused->textCursor().hasSelection()) {
            checkSelection(*focused, checker);
            return;
        }
        for (TextBox *box : boxes) {
            // True means the user chose stop: the remaining boxes are skipped, but the closing
            // message still shows.
            if (SpellCheckBox(*box, checker))
                break;
        }
        dialogs().msgBox(QStringLiteral("Spell checking finished!"), Dialogs::Exclamation);
    });
}

void BoxWordTools::checkSelection(TextBox &box, const SpellChecker &checker)
{
    if (!trimmedSelection(box))
        return;
    const int from = box.textCursor().selectionStart();
    const QString text = box.textCursor().selectedText();
    if (const std::optional<QString> answer = checker.Correction(text))
        replaceCore(box, from, SpellingWord(text), *answer);
    // The cursor collapses at the selection's start whether or not a correction was made.
    box.Select(from, from);
}

bool BoxWordTools::SpellCheckBox(TextBox &box, const SpellChecker &checker)
{
    QList<Word> words = wordsOf(box.toPlainText());
    // Word offsets come from the text before any replacement; shift holds the total change in
    // length so later words are found where they now stand. Replacing "colr" by "colour" adds 2 to
    // every later offset.
    int shift = 0;
    for (qsizetype index = 0; index < words.size(); ++index) {
        Word &word = words[index];
        word.from += shift;
        const int end = word.from + int(word.text.size());
        // An internal link's text is no word of the translator's.
        if (box.TouchesProtected(word.from, end) || checker.CheckSpelling(word.text))
            continue;
        box.Select(0, int(box.toPlainText().size()));
        const SpellingWord parts(word.text);
        // The dialog gets only the core, plus every word text of the box and the current index for
        // context; earlier entries already hold their corrections.
        const QString answer = checker.Ask(parts.core, SpellChecker::WordsPage(textsOf(words), int(index)));
        box.Select(0, 0);
        // StopAnswer ends the whole check; an empty answer leaves the word as it is.
        if (answer == frmSpellCheck::StopAnswer)
            return true;
        if (answer.isEmpty())
            continue;
        // Offsets and the word's text change only when the box took the replacement, so a refusal
        // leaves shift as it was.
        if (replaceCore(box, word.from, parts, answer)) {
            shift += int(answer.size() - parts.core.size());
            word.text = parts.replaced(answer);
        }
        box.Select(0, 0);
    }
    return false;
}

void BoxWordTools::ShowSynonyms(TextBox *focused)
{
    showThesaurus(WordTool::Synonyms, focused);
}

void BoxWordTools::ShowAntonyms(TextBox *focused)
{
    showThesaurus(WordTool::Antonyms, focused);
}

void BoxWordTools::showThesaurus(WordTool kind, TextBox *focused)
{
    mWordTools::Guarded(kind, [&] {
        // Without a focused box or a non-blank selection nothing happens, and no message is shown.
        if (!focused || !trimmedSelection(*focused))
            return;
        const std::optional<QString> answer =
            ThesaurusTool(kind, m_abbrev, m_languageName, m_owner).LookUp(focused->textCursor().selectedText());
        // An absent or empty answer leaves the text as it is.
        if (answer && !answer->isEmpty())
            focused->ReplaceSelection(*answer);
    });
}

} // namespace translator
