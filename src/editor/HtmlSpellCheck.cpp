/*
 * Runs a spelling check on the HTML editing control: a selected text range as one piece, or else
 * every text node of the body. SpellCheck finds the dictionary inside the word-tools guard and
 * then picks the path. The walk recurses through SpellCheckNode, which passes each text node to
 * checkText. checkText merges the text nodes that follow, checks word by word, selects the
 * surrounding element while asking, and writes replacements back. A Stop answer unwinds the whole
 * walk.
 */
#include "editor/HtmlSpellCheck.h"

#include "editor/EditorSelection.h"
#include "editor/SpellChecker.h"
#include "editor/SpellingWord.h"
#include "editor/frmSpellCheck.h"
#include "editor/mWordTools.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/words/WordTools.h"

namespace {

const QChar Blank = QLatin1Char(' ');

void mergeFollowingTexts(HtmlNode *text)
{
    // Adjacent text nodes are joined so that a word split across them is checked whole. The loop
    // reads text's next sibling again because the one just merged has been removed.
    for (HtmlNode *next = text->nextSibling(); next && next->nodeType() == HtmlNode::Text; next = text->nextSibling()) {
        text->setNodeValue(text->nodeValue() + next->nodeValue());
        next->removeNode(true);
    }
}

} // namespace

HtmlSpellCheck::HtmlSpellCheck(HtmlEditControl &control, QWidget *owner)
    : m_control(control)
    , m_owner(owner)
{
}

void HtmlSpellCheck::SpellCheck(const QString &abbrev, const QString &languageName)
{
    mWordTools::Guarded(WordTool::Spelling, [&] {
        HtmlNode *body = m_control.document().body();
        if (!body)
            return;
        const int languageId = mWordTools::FindWordLanguage(WordTool::Spelling, mWordTools::GetWordLanguageCodes(abbrev),
                                                            languageName);
        // A zero language id ends the check here, with nothing checked.
        if (!languageId)
            return;
        const SpellChecker checker(*WordTools::ActiveSpellingDictionary(languageId), m_owner);
        HtmlSelection selection = m_control.selection();
        // A text selection is checked alone and ends without the finished message; any other
        // selection type checks the whole body.
        if (selection.type() == QLatin1String("Text")) {
            checkSelection(selection, checker);
            return;
        }
        SpellCheckNode(body, checker);
        dialogs().msgBox(QStringLiteral("Spell checking finished!"), Dialogs::Exclamation);
    });
}

void HtmlSpellCheck::checkSelection(HtmlSelection &selection, const SpellChecker &checker)
{
    HtmlTextRange range = selection.createRange();
    QString text = range.text();
    // One trailing blank is dropped from the range, so the correction does not swallow it.
    if (text.endsWith(Blank)) {
        range.moveEnd(-1);
        text = range.text();
    }
    // Without a correction the text stays as it was; either way the selection is cleared
    // afterwards.
    if (const std::optional<QString> answer = checker.Correction(text))
        range.setText(SpellingWord(text).replaced(*answer));
    selection.empty();
}

// Each child is visited once, going on from the node that stands after it
// now: merging removes the text nodes that followed a text. Links are left
// out: their text names a target (a local link's is made from it).
bool HtmlSpellCheck::SpellCheckNode(HtmlNode *node, const SpellChecker &checker)
{
    for (HtmlNode *child = node->firstChild(); child; child = child->nextSibling()) {
        if (EditorSelection::isLink(child))
            continue;
        const bool stopped = child->nodeType() == HtmlNode::Text ? checkText(child, checker) : SpellCheckNode(child, checker);
        if (stopped)
            return true;
    }
    return false;
}

bool HtmlSpellCheck::checkText(HtmlNode *text, const SpellChecker &checker)
{
    mergeFollowingTexts(text);
    // Words are split on single blanks, so two blanks make an empty word, and join restores the
    // same spacing when the text is written back.
    QStringList words = text->nodeValue().split(Blank);
    bool changed = false;
    bool stopped = false;
    for (int index = 0; index < words.size() && !stopped; ++index) {
        // For a rejected word, the surrounding element's text is selected, the writer is asked
        // about the word's core with a page of nearby words, and the selection is cleared again.
        if (checker.CheckSpelling(words.at(index)))
            continue;
        showParentText(text);
        const SpellingWord word(words.at(index));
        const QString answer = checker.Ask(word.core, SpellChecker::WordsPage(words, index));
        m_control.selection().empty();
        stopped = answer == frmSpellCheck::StopAnswer;
        // An empty answer keeps the word as it was.
        if (!stopped && !answer.isEmpty()) {
            words[index] = word.replaced(answer);
            changed = true;
        }
    }
    // The node is rewritten only when some word changed.
    if (changed)
        text->setNodeValue(words.join(Blank));
    return stopped;
}

// Selects the text of the element around the word, so the writer sees where
// it stands.
void HtmlSpellCheck::showParentText(HtmlNode *text)
{
    HtmlNode *parent = text->parentElement();
    // The range starts collapsed at the parent and then widens to cover all of its text.
    HtmlTextRange range(&m_control, {parent, 0}, {parent, 0});
    range.moveToElementText(parent);
    range.select();
}
