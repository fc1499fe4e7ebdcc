#pragma once

#include <QString>

class HtmlEditControl;
class HtmlNode;
class HtmlSelection;
class QWidget;
class SpellChecker;

// The spelling check of the editing control's page: the selected text as one
// piece, or else every text of the body, word by word.
class HtmlSpellCheck
{
public:
    // Dialogs show over owner.
    HtmlSpellCheck(HtmlEditControl &control, QWidget *owner);

    // The whole check in the dictionary of the language abbrev, which the
    // messages name languageName. Failures are shown, never thrown.
    void SpellCheck(const QString &abbrev, const QString &languageName);

private:
    void checkSelection(HtmlSelection &selection, const SpellChecker &checker);
    // The walk below one node; true when the writer chose Stop.
    bool SpellCheckNode(HtmlNode *node, const SpellChecker &checker);
    // The words of one text node, with the text nodes right after it merged
    // in; replacements are written back even when the writer stops.
    bool checkText(HtmlNode *text, const SpellChecker &checker);
    void showParentText(HtmlNode *text);

    HtmlEditControl &m_control;
    QWidget *m_owner;
};
