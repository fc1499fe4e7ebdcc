/*
 * Drives Author and Translator windows as a user would on a project another program has open. Each
 * program is opened with the in-use question answered Yes, then polled until it has settled, and
 * the script's answers are cleared so a test starts with none left over. Once open, topics are
 * opened by clicking tree nodes and paragraphs are found by the start of their text and typed
 * over. Title and language dialogs are scripted ahead of time through handlers that run when the
 * form shows. Each helper gives null or false when the window did not reach the state asked for.
 */
#include "support/SharedPrograms.h"

#include "common/ScriptedDialogs.h"
#include "common/TestSupport.h"
#include "Translator/BilingualView.h"
#include "Translator/TextBox.h"
#include "platform/htmledit/HtmlDocument.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlNode.h"
#include "platform/ui/TreeView.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace SharedPrograms {

const QString Chapter = QStringLiteral("chapter2.xml");
const QString Topic = QStringLiteral("topic4");
const QString GermanStart = QStringLiteral("Ein Konto steht");
const QString EnglishStart = QStringLiteral("An account stands");

std::unique_ptr<author::frmMain> authorOn(ScriptedDialogs &script, const QString &projectFile)
{
    // The Yes is queued before the window exists, because opening a project another program holds
    // asks the in-use question while the window starts.
    script.answer(Dialogs::Yes);
    auto window = std::make_unique<author::frmMain>(QStringList{projectFile});
    author::frmMain &author = *window;
    // Waits up to TestSupport::WaitLimit for start to finish. A timeout, or a start that did not
    // open the project, gives null, and the unique_ptr then destroys the window.
    if (!QTest::qWaitFor([&author] { return !author.StartPending(); }, TestSupport::WaitLimit) || !author.ProjectIsOpen())
        return nullptr;
    author.show();
    // The in-use question is another matter than the saves'.
    script.clear();
    return window;
}

std::unique_ptr<translator::frmMain> translatorOn(ScriptedDialogs &script, const QString &projectFile)
{
    script.answer(Dialogs::Yes);
    auto window = std::make_unique<translator::frmMain>(QStringList{projectFile});
    translator::frmMain &translator = *window;
    // All three must hold together within the limit: the language-change timer stopped, the
    // project open, and TargetLanguage equal to what GetTargetLang reports.
    const bool settled = QTest::qWaitFor([&translator] {
        return !translator.timChangeLang.isActive() && translator.ProjectIsOpen()
            && translator.TargetLanguage == translator.GetTargetLang();
    }, TestSupport::WaitLimit);
    // A missing combo box also gives null, even when the window has settled.
    auto *languages = translator.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
    if (!settled || !languages)
        return nullptr;
    // German is picked by its display text. If that text is absent, findText gives -1 and the box
    // is left with no current item.
    languages->setCurrentIndex(languages->findText(QStringLiteral("German (de)")));
    translator.ChangeTargetLanguage();
    script.clear();
    return window;
}

bool openTopic(translator::frmMain &window, const QString &id)
{
    // The node is looked up by key in the English tree. Success is judged by the topic the window
    // reports afterwards, so a click that opens no topic, or another one, gives false.
    window.clickOnTopic(window.findChild<TreeView *>(QStringLiteral("trvEnglish"))->node(id));
    return window.GetTopicID() == id;
}

bool openTopic(author::frmMain &window, const QString &id)
{
    // Same as the Translator overload, but on Author's book tree, checked through CurrentTopic.
    window.clickOnTopic(window.findChild<TreeView *>(QStringLiteral("trvBook"))->node(id));
    return window.CurrentTopic.ID() == id;
}

namespace {

// Gives the first box in list order whose plain text starts with start, or null when none does. An
// empty start matches the first box.
TextBox *startingWith(const QList<TextBox *> &boxes, const QString &start)
{
    for (TextBox *box : boxes)
        if (box->toPlainText().startsWith(start))
            return box;
    return nullptr;
}

} // namespace

TextBox *box(translator::frmMain &window, const QString &start)
{
    return startingWith(window.View->TargetBoxes(), start);
}

TextBox *sourceBox(translator::frmMain &window, const QString &start)
{
    return startingWith(window.View->SourceBoxes(), start);
}

bool translate(translator::frmMain &window, const QString &start, const QString &text)
{
    TextBox *target = box(window, start);
    if (!target)
        return false;
    // The result is read at once, without waiting, so it is whether the window marked the topic
    // changed by the time setPlainText returned.
    target->setPlainText(text);
    return window.TopicChanged;
}

void typeTitle(ScriptedDialogs &script, const QString &title)
{
    // Only registers a handler for the next form and returns at once. The title is captured by
    // value because the form shows after this call has ended.
    script.onForm([title](QDialog &form) {
        form.findChild<QLineEdit *>(QStringLiteral("txtTitle"))->setText(title);
        form.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    });
}

void addLanguage(ScriptedDialogs &script, const QString &name)
{
    // The script is captured by reference, so it must still exist when the form shows.
    script.onForm([&script, name](QDialog &form) {
        auto *languages = form.findChild<QComboBox *>(QStringLiteral("cmbLangs"));
        const int index = languages->findText(name);
        languages->setCurrentIndex(index);
        // setCurrentIndex emits no activated signal, so it is emitted by hand, as a user's pick
        // would emit it.
        emit languages->activated(index);
        // The Yes is queued before Add is clicked, so it is already waiting when the question that
        // Add raises is asked.
        script.answer(Dialogs::Yes);
        form.findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
    });
}

HtmlNode *paragraph(author::frmMain &window, const QString &start)
{
    // Only the body's direct children are walked, and nodeName is compared as the upper-case "P".
    // A paragraph nested in another element is not found.
    for (HtmlNode *node = window.dEdit->document().body()->firstChild(); node; node = node->nextSibling())
        if (node->nodeName() == QLatin1String("P") && node->innerText().startsWith(start))
            return node;
    return nullptr;
}

bool write(author::frmMain &window, const QString &start, const QString &text)
{
    HtmlNode *node = paragraph(window, start);
    if (!node)
        return false;
    // Only the first child's value is replaced. The paragraph's whole text is replaced only when
    // that child holds all of it.
    node->firstChild()->setNodeValue(text);
    // Waits up to WaitLimit for the editor to report the change; false when it does not.
    return QTest::qWaitFor([&window] { return window.dEdit->isChanged(); }, TestSupport::WaitLimit);
}

TreeNode *named(const TreeView &tree, const QString &keyOrTitle)
{
    // The key is tried first, so a node whose key equals the string wins over another node whose
    // title does.
    if (TreeNode *node = tree.node(keyOrTitle))
        return node;
    // Matches the text exactly, through all levels, in the first column only; the first match in
    // tree order is taken.
    const QList<QTreeWidgetItem *> found = tree.findItems(keyOrTitle, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : static_cast<TreeNode *>(found.first());
}

bool clickNode(QDialog &form, const char *tree, const QString &keyOrText)
{
    auto *view = form.findChild<TreeView *>(QLatin1String(tree));
    TreeNode *node = view ? named(*view, keyOrText) : nullptr;
    if (!node)
        return false;
    // Sets the current item and then emits itemClicked for column 0, as a real click does both.
    view->setCurrentItem(node);
    emit view->itemClicked(node, 0);
    return true;
}

} // namespace SharedPrograms
