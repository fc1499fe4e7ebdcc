#pragma once

#include "editor/WordTool.h"

#include <QList>
#include <QString>

class QWidget;
class SpellChecker;
class TextBox;

namespace translator {

// Spelling, synonyms and antonyms on the target boxes, in the dictionary of
// the language the boxes are written in. Text of an internal link is never
// checked or replaced; a correction keeps the format of the word it mends.
class BoxWordTools
{
public:
    // The tools in the language abbrev, which the messages name
    // languageName; dialogs show over owner.
    BoxWordTools(const QString &abbrev, const QString &languageName, QWidget *owner);

    // The selection of the focused box (focused may be null) checked as one
    // piece; without one, every box word by word until the user stops, then
    // "Spell checking finished!". Failures are shown, never thrown.
    void SpellCheck(const QList<TextBox *> &boxes, TextBox *focused);
    // One box word by word; true when the user chose to stop the whole check.
    bool SpellCheckBox(TextBox &box, const SpellChecker &checker);
    // The selected word of the focused box looked up; the word chosen
    // replaces it and is selected. Nothing happens without a selection.
    void ShowSynonyms(TextBox *focused);
    void ShowAntonyms(TextBox *focused);

private:
    void checkSelection(TextBox &box, const SpellChecker &checker);
    void showThesaurus(WordTool kind, TextBox *focused);

    QString m_abbrev;
    QString m_languageName;
    QWidget *m_owner;
};

} // namespace translator
