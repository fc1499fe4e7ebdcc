/*
 * Looks up a word in frmThesaurus for the tool's language. Show then writes the answer over the
 * selected text and selects it.
 */
#include "editor/ThesaurusTool.h"

#include "editor/frmThesaurus.h"
#include "editor/mWordTools.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "store/cString.h"

ThesaurusTool::ThesaurusTool(WordTool kind, const QString &abbrev, const QString &languageName, QWidget *owner)
    : m_kind(kind)
    , m_abbrev(abbrev)
    , m_languageName(languageName)
    , m_owner(owner)
{
}

std::optional<QString> ThesaurusTool::LookUp(const QString &word) const
{
    const int languageId = mWordTools::FindWordLanguage(m_kind, mWordTools::GetWordLanguageCodes(m_abbrev), m_languageName);
    // When no language matches the abbreviation and name, no dialog is shown and there is no
    // answer.
    if (!languageId)
        return std::nullopt;
    cString answer;
    answer.setTextString(word);
    frmThesaurus form(m_kind, m_owner);
    form.WordLangID(languageId);
    form.SelectedWord(answer);
    dialogs().showModal(form);
    return answer.TextString();
}

void ThesaurusTool::Show(HtmlEditControl &control) const
{
    mWordTools::Guarded(m_kind, [&] {
        HtmlSelection selection = control.selection();
        // An image or a table selected whole has no word to write over.
        HtmlTextRange range = selection.type() == QLatin1String("Control") ? HtmlTextRange() : selection.createRange();
        QString word = range.isNull() ? QString() : range.text();
        // A trailing blank is left out of the range, so it survives the replacement.
        if (word.endsWith(QLatin1Char(' '))) {
            range.moveEnd(-1);
            word = range.text();
        }
        const std::optional<QString> answer = LookUp(word);
        // Without a range, as when a control is selected, the lookup still runs but nothing is
        // written.
        if (!answer || range.isNull())
            return;
        // An empty answer writes nothing. After writing, the start is moved back by the answer's
        // length so the selection spans that many characters.
        if (!answer->isEmpty())
            range.setText(*answer);
        range.moveStart(-int(answer->size()));
        range.select();
    });
}
