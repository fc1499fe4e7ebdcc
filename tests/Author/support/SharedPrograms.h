#pragma once

#include "Author/frmMain.h"
#include "Translator/frmMain.h"

#include <QString>
#include <memory>

class QDialog;
class ScriptedDialogs;
class TreeNode;
class TreeView;
class TextBox;
class HtmlNode;

// Author and Translator windows as a user drives them on a project another
// program has open: the in-use question answered Yes, a topic opened, a
// paragraph typed over. False where the window did not do as asked.
namespace SharedPrograms {

// The topic and paragraphs of the sample these tests change: topic4 of
// chapter2.xml, the start of its first German and English paragraphs.
extern const QString Chapter;
extern const QString Topic;
extern const QString GermanStart;
extern const QString EnglishStart;

// A program on projectFile, past the in-use question, the script cleared;
// Translator translates into German. Null when it did not open the project.
std::unique_ptr<author::frmMain> authorOn(ScriptedDialogs &script, const QString &projectFile);
std::unique_ptr<translator::frmMain> translatorOn(ScriptedDialogs &script, const QString &projectFile);

bool openTopic(translator::frmMain &window, const QString &id);
bool openTopic(author::frmMain &window, const QString &id);

// The German box starting with start.
TextBox *box(translator::frmMain &window, const QString &start);
// The English box starting with start.
TextBox *sourceBox(translator::frmMain &window, const QString &start);
// The German paragraph starting with start typed over in its box.
bool translate(translator::frmMain &window, const QString &start, const QString &text);

// The next title dialog gets title typed and confirmed.
void typeTitle(ScriptedDialogs &script, const QString &title);
// The next new-language dialog adds the language of name, its question answered Yes.
void addLanguage(ScriptedDialogs &script, const QString &name);

// The English paragraph starting with start on the page.
HtmlNode *paragraph(author::frmMain &window, const QString &start);
// That paragraph typed over.
bool write(author::frmMain &window, const QString &start, const QString &text);

// The node of tree whose key, or else whose text, is keyOrTitle; null when none.
TreeNode *named(const TreeView &tree, const QString &keyOrTitle);
// In the window form, the node of the tree named tree whose key or text is
// keyOrText clicked as the user does; false when there is none.
bool clickNode(QDialog &form, const char *tree, const QString &keyOrText);

} // namespace SharedPrograms
