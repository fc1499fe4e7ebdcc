#pragma once

#include "editor/WordTool.h"

#include <QString>

#include <optional>

class HtmlEditControl;
class QWidget;

// The synonym and antonym tools of both programs: one procedure, two kinds
// (WordTool::Synonyms, WordTool::Antonyms), differing in their dialog and
// messages.
class ThesaurusTool
{
public:
    // The tool of the kind in the dictionary of the language abbrev, which
    // the messages name languageName; dialogs show over owner.
    ThesaurusTool(WordTool kind, const QString &abbrev, const QString &languageName, QWidget *owner);

    // Finds the language's thesaurus (telling the user when there is none)
    // and shows the dialog for the word: the chosen word, or "" when nothing
    // is to change; no value when there is no thesaurus. Throws on failure.
    std::optional<QString> LookUp(const QString &word) const;
    // The tool on the editing control: the selected text (without a trailing
    // blank) is looked up, the chosen word written over it, and the word
    // there afterwards selected. Failures are shown, never thrown.
    void Show(HtmlEditControl &control) const;

private:
    WordTool m_kind;
    QString m_abbrev;
    QString m_languageName;
    QWidget *m_owner;
};
