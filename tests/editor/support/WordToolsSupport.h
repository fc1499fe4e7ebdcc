#pragma once

#include "platform/htmledit/HtmlEditControl.h"
#include "common/ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QDialog;

// The word tools under test: fixture dictionaries, a language list in a
// program folder of the test's own, the editing control, and scripts for
// their dialogs.
namespace WordToolsSupport {

// Languages of the list: "en" (1033) and "de" (1031) with dictionaries,
// "fr" (1036) without, "xx" with a code that is not a number.
class Languages
{
public:
    Languages();
    ~Languages();
    QString langsFile() const;

private:
    QTemporaryDir m_folder;
};

// The languages and a control shown on the offscreen screen, its first page
// loaded; messages carry Author's title.
class EditorBench
{
public:
    EditorBench();
    ~EditorBench();
    Languages languages;
    HtmlEditControl control;
};
// Loads "<html><head></head><body>" + body + "</body></html>".
void load(HtmlEditControl &control, const QString &body);
QString body(HtmlEditControl &control);
// Selects characters from .. to of the text node.
void select(HtmlEditControl &control, HtmlNode *text, int from, int to);
// The selected text; "" when nothing is selected.
QString selectedText(HtmlEditControl &control);

// What one spelling dialog showed.
struct SpellingQuestion
{
    QString word;
    QString page;       // the page as the writer reads it
    QStringList suggestions;
};

// The words the spelling dialogs asked about, in order.
QStringList words(const QList<SpellingQuestion> &asked);

// Answers a spelling dialog: "" skips, "STOP" stops, "#n" double-clicks
// suggestion n, anything else is typed into txtNew and replaces; asked
// collects what the dialog showed.
ScriptedDialogs::FormScript answerSpelling(QList<SpellingQuestion> &asked, const QString &answer);
// Double-clicks the entry of a thesaurus dialog's result list; an entry it
// does not list leaves the dialog to its close box. lists records the lists
// as the dialog showed them.
ScriptedDialogs::FormScript chooseEntry(QString &lists, const QString &entry);
// The lists of a thesaurus dialog, each list's entries joined by "|";
// "meanings / synonyms" or "antonyms".
QString thesaurusLists(QDialog &form);

} // namespace WordToolsSupport
