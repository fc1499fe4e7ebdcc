// Titles of the open topic, a chapter or subchapter, and the book in the
// target language, through the title dialog.
#include "Translator/frmMain.h"

#include "Translator/frmTitle.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/ui/TreeView.h"
#include "store/ElementGone.h"
#include "store/ElementNow.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/StructureCommand.h"
#include "store/TitlesNow.h"
#include "store/WorkFile.h"
#include "store/cBookFile.h"
#include "store/cSAXChapterSaver.h"
#include "store/cSAXTitlesExtractor.h"
#include "store/mCommon.h"

namespace translator {

namespace {

// Retitles the open topic, a chapter or subchapter, or the book in the target language. Each path
// reads the existing titles, for chapters and the book out of their file through CollectTitles,
// asks for the new one in AskTitle, and ends in RenameNodes. A topic title changes only in
// TopicDocument and marks the topic changed. A chapter title is checked against the file as it is
// now (CheckChapterNow, TitlesBeside, CheckTitleFree) and staged and committed through
// StagedRewrite. A book title goes through cBookFile. A VellumorError from any path is shown by
// tellNotChanged.
const QString NotChanged = QStringLiteral("Error! Title was not changed!");

// The title's failure, with the file and the reason a write failed; a
// refusal says what another program changed.
void tellNotChanged(const VellumorError &error)
{
    // TitleTaken shows its own description as a warning, Refused its description without a reason,
    // and any other number NotChanged with the description as the reason, as a critical message.
    if (error.number() == StoreError::TitleTaken)
        dialogs().msgBox(error.description(), Dialogs::Exclamation);
    else if (error.number() == StoreError::Refused)
        dialogs().msgBox(MessageText::unchanged(error.description(), QString()), Dialogs::Exclamation);
    else
        dialogs().msgBox(MessageText::unchanged(NotChanged, error.description()), Dialogs::Critical);
}

bool isTitle(const XmlNode &node)
{
    // Comments, text and other elements among the children are skipped.
    return node.nodeType() == XmlNode::Element && node.localName() == QLatin1String("title");
}

} // namespace

// Message given to CheckTitleFree when a topic's new title clashes with a sibling's.
const QString frmMain::TopicTitleTaken = QStringLiteral("Topic with same name already exists! Title was not changed!");

// Returns the other languages' titles, each followed by its language name and "#", for example
// "Haus (German)#Maison (French)#"; targetTitle gets the target-language text, the last one if
// there are several, and stays as it was when there is none.
QString frmMain::ReadTitles(const XmlNode &container, QString &targetTitle, bool emptyAllowed) const
{
    const QString target = GetTargetLang();
    QString others;
    for (const XmlNode &title : container.childNodes()) {
        if (!isTitle(title))
            continue;
        // A topic's empty title is one still to be given.
        if (!emptyAllowed && title.firstChild().isNull())
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("A title has no text."));
        // A title with no children, allowed when emptyAllowed is true, gives empty text here.
        const QString text = title.text();
        const QString lang = title.getAttribute(QStringLiteral("lang"));
        if (lang == target)
            targetTitle = text;
        else
            others += text + QStringLiteral(" (") + CurrentProject->getLanguageName(lang) + QStringLiteral(")#");
    }
    return others;
}

// The dialog writes into choice and box; title takes the edited text even when it is cancelled,
// but the result is true only for "ok" with a title that mCommon::IsEmptyTitle does not count as
// empty.
bool frmMain::AskTitle(const QString &otherTitles, QString &title)
{
    frmTitle form(this);
    cChoice choice;
    cString box;
    box.setValue(title);
    form.Choice(choice);
    form.LangName(GetTargetLangName());
    form.OtherTitles(otherTitles);
    form.OldTitle(box);
    dialogs().showModal(form);
    title = box.Value();
    return choice.Value() == QLatin1String("ok") && !mCommon::IsEmptyTitle(title);
}

// The extractor cuts the title elements of the named element (with id for a subchapter, empty
// otherwise) out of the file as text; they are wrapped in one root so that several titles load as
// a single document, and either failure throws FileError.
XmlDocument frmMain::CollectTitles(const QString &file, const QString &element, const QString &id)
{
    cSAXTitlesExtractor extractor;
    extractor.ID(id);
    extractor.CutElement(element);
    if (!extractor.Parse(file))
        throw VellumorError(VellumorError::FileError, QStringLiteral("The file does not parse."));
    // Text of our own echo: no document type, and no entity is resolved.
    XmlDocument titles;
    titles.setValidateOnParse(false);
    titles.setResolveExternals(false);
    if (!titles.loadXML(QStringLiteral("<root>") + extractor.Titles() + QStringLiteral("</root>")))
        throw VellumorError(VellumorError::FileError, QStringLiteral("The titles do not load."));
    return titles;
}

void frmMain::RenameNodes(TreeNode *node, const QString &title)
{
    // Only a main-language title is also shown in the main-language tree; a title in another
    // language renames just the target-tree node.
    if (GetTargetLang() == mCommon::CurrentLanguage) {
        // The book node alone has no key.
        auto *source = node->Key().isEmpty() ? static_cast<TreeNode *>(trvEnglish->topLevelItem(0))
                                             : NodeByKey(*trvEnglish, node->Key());
        if (source)
            source->setText(title);
    }
    node->setText(title);
    node->setUntranslated(false);
}

// The new title goes after the last title child, or before the root's first child when the topic
// has none yet.
void frmMain::AddTopicTitle(const QString &language, const QString &title)
{
    XmlNode root = TopicDocument.documentElement();
    XmlNode after;
    for (const XmlNode &child : root.childNodes())
        if (isTitle(child))
            after = child;
    // Stamped and open, as a new language's titles are; it goes after the
    // other titles, where the topic's titles stand.
    XmlNode added = TopicDocument.createElement(QStringLiteral("title"));
    added.setAttribute(QStringLiteral("lang"), language);
    added.setAttribute(QStringLiteral("state"), QStringLiteral("uncomplete"));
    added.setAttribute(QStringLiteral("stamp"), mCommon::CurrentStamp());
    added.appendChild(TopicDocument.createTextNode(title));
    root.insertBefore(added, after.isNull() ? root.firstChild() : after.nextSibling());
}

// Works on the open topic in memory: the file is written only when the topic is saved.
void frmMain::TranslateTopicTitle()
{
    const XmlNode root = TopicDocument.documentElement();
    if (root.isNull())
        return;
    try {
        QString title;
        const QString others = ReadTitles(root, title, true);
        const QString target = GetTargetLang();
        const bool titled = !TopicTitle(target).isNull();
        TreeNode *node = NodeByKey(*trvOther, GetTopicID());
        // The title the topic was opened or last saved with: a second
        // retitle before the save must not take its place.
        if (TitleBeforeChange.isEmpty()) {
            // With no target title yet, title is empty, so the node's shown text is kept as the
            // title to go back to.
            TitleBeforeChange = titled || !node ? title : node->text();
            UntitledBeforeChange = !titled;
        }
        if (!AskTitle(others, title))
            return;
        QList<XmlNode> changed;
        // Only target-language titles whose text differs are changed; if all match on a titled
        // topic, there is nothing to do.
        for (const XmlNode &child : root.childNodes())
            if (isTitle(child) && child.getAttribute(QStringLiteral("lang")) == target && child.text() != title)
                changed << child;
        if (titled && changed.isEmpty())
            return;
        // Checked after the dialog because the title check and the renaming both need the node.
        if (!node)
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The topic has no node."));
        // An untitled topic counts with another language's title, as its
        // node shows it: that one may become its own. The save checks again.
        const QList<TitlesNow::Title> titles = TitlesBeside(node, m_storedTopic.chapterFile());
        CheckTitleFree(node, titles, title, TopicTitleTaken);
        // Kept so that a later check with sinceDialog can tell titles present at the dialog from
        // ones that appeared since.
        m_titlesAtDialog = titles;
        for (XmlNode child : std::as_const(changed))
            child.setText(title);
        // An untitled topic gets a new title element instead of changed ones.
        if (!titled)
            AddTopicTitle(target, title);
        RenameNodes(node, title);
        // Marks the topic for saving and refreshes the change marks and the status bar with the
        // new title.
        TopicChanged = true;
        ShowChangeStates();
        UpdateStatus();
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

// Chapters and subchapters only; a subchapter is found by its key, a chapter by an empty id.
void frmMain::TranslateChapterTitle()
{
    TreeNode *node = PopupNode;
    if (!node || (node->Tag != QLatin1String("chapter") && node->Tag != QLatin1String("subchapter")))
        return;
    try {
        const QString chapterFile = ChapterFileOf(node);
        const bool subchapter = node->Tag == QLatin1String("subchapter");
        const QString id = subchapter ? node->Key() : QString();
        QString title;
        const QString others = ReadTitles(CollectTitles(chapterFile, node->Tag, id).documentElement(), title);
        if (!AskTitle(others, title))
            return;
        const QString taken = QStringLiteral("Chapter with same name already exists! Chapter can not be renamed!");
        cSAXChapterSaver saver;
        saver.SubID(id);
        saver.CutElement(node->Tag);
        saver.Action(subchapter ? RetitleSubchapter : RetitleChapter);
        saver.Lang(GetTargetLang());
        saver.xmlIn(title); // the dialog lets no markup character through
        // A main-language title of a top-level chapter keys its entry of the
        // chapter list: the chapter file and the project file change together.
        StagedRewrite change(CurrentProject->GetProjectFile(), QStringLiteral("Retitling the chapter \"%1\"").arg(title));
        change.hold(chapterFile);
        // The check reads the chapter file before anything is staged, so a refusal throws with no
        // file changed.
        CheckChapterNow(node, chapterFile, title, taken);
        if (change.stage(chapterFile, saver) != WorkFile::Staged)
            throw VellumorError(VellumorError::FileError, change.errorString());
        if (!subchapter && GetTargetLang() == mCommon::CurrentLanguage) {
            CurrentProject->JoinChange(change);
            CurrentProject->RetitleChapter(node->Key(), title);
        }
        // A failed commit throws before RenameNodes, so the tree keeps the old title.
        if (!change.commit())
            throw VellumorError(VellumorError::FileError, change.errorString());
        RenameNodes(node, title);
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

// Reads the element in the target language out of the chapter file as it is now: an unreadable
// file throws ParseErrorShown, and a missing element is refused with a message saying where it is
// now. Otherwise the title is checked among its siblings as the file holds them.
void frmMain::CheckChapterNow(const TreeNode *node, const QString &chapterFile, const QString &title, const QString &taken)
{
    const QString language = GetTargetLang();
    const bool subchapter = node->Tag == QLatin1String("subchapter");
    const QString element = subchapter ? QStringLiteral("subchapter") : QStringLiteral("chapter");
    ElementNow now(element, subchapter ? node->Key() : QString(), language);
    if (!now.read(chapterFile))
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file can not be read."));
    if (!now.found())
        throw StoreError(StoreError::Refused,
                         MessageText::withReason(NotChanged, ElementGone::said(QStringLiteral("Chapter \"%1\"").arg(node->text()),
                                                                               ElementGone::whereNow(*CurrentProject, element,
                                                                                                     node->Key(), language))));
    CheckTitleFree(node, TitlesBeside(node, chapterFile), title, taken);
}

// The node must have a parent: a chapter under the book is compared with the book's chapters from
// the project, anything else with the titles inside its parent in chapterFile, keyed by the
// parent's id only for a subchapter.
QList<TitlesNow::Title> frmMain::TitlesBeside(const TreeNode *node, const QString &chapterFile) const
{
    const QString language = GetTargetLang();
    const TreeNode *parent = node->Parent();
    if (parent->Tag == QLatin1String("book"))
        return TitlesNow::ofBook(*CurrentProject, language, mCommon::CurrentLanguage);
    return TitlesNow::inside(chapterFile, parent->Tag, parent->Tag == QLatin1String("subchapter") ? parent->Key() : QString(),
                             language, mCommon::CurrentLanguage);
}

void frmMain::CheckTitleFree(const TreeNode *node, const QList<TitlesNow::Title> &titles, const QString &title,
                             const QString &taken, bool sinceDialog)
{
    // A node that already has exactly this title is not a clash: the title is unchanged.
    for (const TitlesNow::Title &own : titles)
        if (own.id == node->Key() && own.title == title)
            return;
    // The node itself counts: its title in another letter case is taken.
    const std::optional<TitlesNow::Title> found = TitlesNow::taken(titles, title, {});
    if (!found)
        return;
    // Without sinceDialog the refusal shows the clashing title as the tree shows it now.
    if (!sinceDialog)
        TitlesNow::refuse(taken, *found, SeenInTree(node, *found));
    // A clashing id that was listed at the dialog is refused with the title it had then.
    for (const TitlesNow::Title &seen : m_titlesAtDialog)
        if (seen.id == found->id)
            TitlesNow::refuse(taken, *found, TitlesNow::Seen{seen.title, true});
    // Not there at the dialog: whatever the tree shows now, it came since.
    const std::optional<TitlesNow::Seen> shown = SeenInTree(node, *found);
    TitlesNow::refuse(taken, *found, shown && !shown->there ? shown : std::nullopt);
}

std::optional<TitlesNow::Seen> frmMain::SeenInTree(const TreeNode *node, const TitlesNow::Title &found) const
{
    const TreeNode *shown = NodeByKey(*trvOther, found.id);
    if (!shown)
        return std::nullopt;
    // "there" is true when the clashing node shares the node's parent in the target tree.
    return TitlesNow::Seen{shown->text(), shown->Parent() == node->Parent()};
}

void frmMain::TranslateBookTitle()
{
    TreeNode *node = PopupNode;
    if (!node || node->Tag != QLatin1String("book"))
        return;
    try {
        const QString bookFile = CurrentProject->getBookFile();
        QString title;
        const QString others = ReadTitles(CollectTitles(bookFile, QStringLiteral("book"), {}).documentElement(), title);
        // A title equal to the node's shown text returns before the book file is loaded, so
        // nothing is written.
        if (!AskTitle(others, title) || title == node->text())
            return;
        cBookFile book;
        // A book file that does not load has been reported; nothing is renamed.
        if (!book.Load(bookFile, CurrentProject->GetProjectFile()))
            return;
        // The book title is not checked against other titles: the book has no siblings.
        book.SetNewTitle(title, GetTargetLang());
        RenameNodes(node, title);
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

} // namespace translator
