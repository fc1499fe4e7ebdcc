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

const QString NotChanged = QStringLiteral("Error! Title was not changed!");

// The title's failure, with the file and the reason a write failed; a
// refusal says what another program changed.
void tellNotChanged(const VellumorError &error)
{
    if (error.number() == StoreError::Refused)
        dialogs().msgBox(MessageText::unchanged(error.description(), QString()), Dialogs::Exclamation);
    else
        dialogs().msgBox(MessageText::unchanged(NotChanged, error.description()), Dialogs::Critical);
}

bool isTitle(const XmlNode &node)
{
    return node.nodeType() == XmlNode::Element && node.localName() == QLatin1String("title");
}

} // namespace

const QString frmMain::TopicTitleTaken = QStringLiteral("Topic with same name already exists! Title was not changed!");

bool frmMain::SiblingTitleExists(const QString &title, const TreeNode *node)
{
    if (!node)
        return false;
    const QString wanted = title.toLower();
    const QTreeWidgetItem *parent = node->parent();
    const int count = parent ? parent->childCount() : node->treeWidget()->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *sibling = parent ? parent->child(i) : node->treeWidget()->topLevelItem(i);
        if (sibling->text(0).toLower() == wanted)
            return true;
    }
    return false;
}

QString frmMain::ReadTitles(const XmlNode &container, QString &targetTitle) const
{
    const QString target = GetTargetLang();
    QString others;
    for (const XmlNode &title : container.childNodes()) {
        if (!isTitle(title))
            continue;
        const XmlNode text = title.firstChild();
        if (text.isNull())
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("A title has no text."));
        const QString lang = title.getAttribute(QStringLiteral("lang"));
        if (lang == target)
            targetTitle = text.nodeValue();
        else
            others += text.nodeValue() + QStringLiteral(" (") + CurrentProject->getLanguageName(lang) + QStringLiteral(")#");
    }
    return others;
}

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
    return choice.Value() == QLatin1String("ok") && !title.isEmpty();
}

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

void frmMain::TranslateTopicTitle()
{
    const XmlNode root = TopicDocument.documentElement();
    if (root.isNull())
        return;
    try {
        QString title;
        const QString others = ReadTitles(root, title);
        const QString target = GetTargetLang();
        const bool titled = !TopicTitle(target).isNull();
        TreeNode *node = NodeByKey(*trvOther, GetTopicID());
        // The title the topic was opened or last saved with: a second
        // retitle before the save must not take its place.
        if (TitleBeforeChange.isEmpty()) {
            TitleBeforeChange = titled || !node ? title : node->text();
            UntitledBeforeChange = !titled;
        }
        if (!AskTitle(others, title))
            return;
        QList<XmlNode> changed;
        for (const XmlNode &child : root.childNodes())
            if (isTitle(child) && child.getAttribute(QStringLiteral("lang")) == target && child.text() != title)
                changed << child;
        if (titled && changed.isEmpty())
            return;
        if (!node)
            throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The topic has no node."));
        // An untitled topic's node shows another language's title: that one
        // may become its own.
        if ((titled || title != node->text()) && SiblingTitleExists(title, node)) {
            dialogs().msgBox(TopicTitleTaken, Dialogs::Exclamation);
            return;
        }
        for (const XmlNode &child : std::as_const(changed))
            child.firstChild().setNodeValue(title);
        if (!titled)
            AddTopicTitle(target, title);
        RenameNodes(node, title);
        TopicChanged = true;
        UpdateStatus();
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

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
        if (title != node->text() && SiblingTitleExists(title, node)) {
            dialogs().msgBox(taken, Dialogs::Exclamation);
            return;
        }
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
        CheckChapterNow(node, chapterFile, title, taken);
        if (change.stage(chapterFile, saver) != WorkFile::Staged)
            throw VellumorError(VellumorError::FileError, change.errorString());
        if (!subchapter && GetTargetLang() == mCommon::CurrentLanguage) {
            CurrentProject->JoinChange(change);
            CurrentProject->RetitleChapter(node->Key(), title);
        }
        if (!change.commit())
            throw VellumorError(VellumorError::FileError, change.errorString());
        RenameNodes(node, title);
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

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
    CheckTitleFreeNow(node, chapterFile, title, taken);
}

void frmMain::CheckTitleFreeNow(const TreeNode *node, const QString &chapterFile, const QString &title,
                                const QString &taken)
{
    const QString language = GetTargetLang();
    const TreeNode *parent = node->Parent();
    const QList<TitlesNow::Title> titles =
        parent->Tag == QLatin1String("book")
            ? TitlesNow::ofBook(*CurrentProject, language)
            : TitlesNow::inside(chapterFile, parent->Tag, parent->Tag == QLatin1String("subchapter") ? parent->Key() : QString(),
                                language);
    if (const std::optional<TitlesNow::Title> found = TitlesNow::taken(titles, title, node->Key())) {
        const TreeNode *shown = NodeByKey(*trvOther, found->id);
        throw StoreError(StoreError::Refused,
                         MessageText::withReason(taken, TitlesNow::givenBy(*found, shown ? std::optional(shown->text())
                                                                                          : std::nullopt)));
    }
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
        if (!AskTitle(others, title) || title == node->text())
            return;
        cBookFile book;
        // A book file that does not load has been reported; nothing is renamed.
        if (!book.Load(bookFile, CurrentProject->GetProjectFile()))
            return;
        book.SetNewTitle(title, GetTargetLang());
        RenameNodes(node, title);
    } catch (const VellumorError &error) {
        tellNotChanged(error);
    }
}

} // namespace translator
