// The open topic of Translator's main window: choosing it in a table of
// contents, cutting it out of its chapter file, preparing it in the target
// language as pairs of boxes, and writing the target boxes back into it.
#include "Translator/frmMain.h"

#include "Translator/BilingualView.h"
#include "Translator/EmptyUnits.h"
#include "Translator/TextBox.h"
#include "Translator/UnitWriter.h"
#include "Translator/cXMLToTextTree.h"
#include "Translator/cXMLTopic.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "store/mCommon.h"

#include <QApplication>
#include <QTextCursor>

#include <functional>
#include <vector>

namespace translator {

namespace {

const QString Complete = QStringLiteral("complete");
const QString NotDisplayed = QStringLiteral("Error! Topic can not be displayed!");

bool isIndexKind(const QString &kind)
{
    return kind == QLatin1String("primaryindex") || kind == QLatin1String("secondaryindex");
}

} // namespace

void frmMain::clickOnTopic(TreeNode *node)
{
    if (!node || node->Tag != QLatin1String("topic") || node->Key() == GetTopicID())
        return;
    try {
        QString language;
        bool cancel = false;
        ConfirmSaveTopic(language, cancel);
        TreeView &shown = tabBook->currentIndex() == 1 ? *trvOther : *trvEnglish;
        if (cancel) {
            if (TreeNode *open = NodeByKey(shown, GetTopicID()))
                shown.setCurrentItem(open);
            return;
        }
        node->tree()->setCurrentItem(node);
        TitleBeforeChange.clear();
        trvEnglish->setEnabled(false);
        trvOther->setEnabled(false);
        OpenTopic(node, QStringLiteral("topic"));
    } catch (const VellumorError &) {
        dialogs().msgBox(NotDisplayed + QStringLiteral("\r\n(procedure \"clickOnTopic\")"), Dialogs::Critical);
    }
    trvEnglish->setEnabled(true);
    trvOther->setEnabled(true);
}

QString frmMain::ChapterFileOf(const TreeNode *node) const
{
    while (node && node->Tag != QLatin1String("chapter"))
        node = node->Parent();
    const QString file = node ? CurrentProject->getChapterFile(node->Key()) : QString();
    // A chapter the project file does not list leaves the project folder alone.
    if (file.isEmpty() || file == CurrentProject->GetProjectFolder())
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The topic is in no chapter of the project."));
    return file;
}

bool frmMain::LoadTopic(const QString &chapterFile, const QString &id, const QString &kind)
{
    StoredTopic stored(chapterFile, id, kind);
    if (!stored.read())
        return false;
    // Text of our own echo: no document type, and no entity is resolved.
    XmlDocument document;
    document.setValidateOnParse(false);
    document.setResolveExternals(false);
    if (stored.xml().isEmpty() || !document.loadXML(stored.xml())) {
        ShowNoTopic();
        return false;
    }
    TopicDocument = std::move(document);
    m_storedTopic = stored;
    return true;
}

void frmMain::ShowNoTopic()
{
    ForgetDeletedItems();
    TopicDocument = XmlDocument();
    m_storedTopic = StoredTopic();
    TextNodeMap.clear();
    trvTextEnglish.Clear();
    trvTextOther.Clear();
    ClearBoxes();
    TopicChanged = false;
    StateChanged = false;
    DisableEditing();
    UpdateStatus();
}

QString frmMain::RefusalReason(cXMLTopic::Refusal refusal, const QString &target) const
{
    const auto language = [this](const QString &abbreviation) {
        return CurrentProject->getLanguageName(abbreviation) + QStringLiteral(" (") + abbreviation + QLatin1Char(')');
    };
    switch (refusal) {
    case cXMLTopic::Refusal::NoMainBlock:
        return QStringLiteral("\r\nThe topic has no ") + language(mCommon::CurrentLanguage) + QStringLiteral(" block.");
    case cXMLTopic::Refusal::NoTargetBlock:
        return QStringLiteral("\r\nThe topic has no ") + language(target) + QStringLiteral(" block.");
    case cXMLTopic::Refusal::UnnumberedBlock:
        return QStringLiteral("\r\nThe ") + language(target)
            + QStringLiteral(" blocks of the topic carry no translation numbers. "
                             "An export for translation in Author numbers the blocks.");
    default:
        return {};
    }
}

void frmMain::ForgetDeletedItems()
{
    txtDeleted->clear();
    tabBook->setTabEnabled(2, false);
}

void frmMain::OpenTopic(TreeNode *node, const QString &kind)
{
    try {
        // A topic that could not be read leaves the open one, and the
        // blocks its preparation dropped, where they were.
        if (!LoadTopic(ChapterFileOf(node), node->Key(), kind))
            throw VellumorError(VellumorError::FileError, NotDisplayed);
        ForgetDeletedItems();
        PrepareTopic();
        if (GetTopicID().isEmpty())
            return;
        if (GetTopicState() == Complete) {
            DisableEditing();
            EnableBrowsing();
        } else {
            EnableEditing();
        }
        ShowPreview(mCommon::CurrentLanguage, htmlEnglish);
        if (tabOther->currentIndex() == 1) {
            StoreBoxes();
            ShowPreview(GetTargetLang(), htmlOther);
        }
        if (tabEnglish->currentIndex() == 2) {
            if (!cmbPrevLangs->currentText().isEmpty())
                cmbPrevLangs_Click();
        } else {
            ShowMessagePage({}, htmlThird);
        }
    } catch (const VellumorError &) {
        dialogs().msgBox(NotDisplayed, Dialogs::Critical);
    }
}

void frmMain::ReloadTopic()
{
    const QString id = GetTopicID();
    if (id.isEmpty())
        return;
    try {
        if (LoadTopic(ChapterFileOf(NodeByKey(*trvEnglish, id)), id, QStringLiteral("topic")))
            PrepareTopic();
    } catch (const VellumorError &) {
        dialogs().msgBox(NotDisplayed, Dialogs::Critical);
    }
}

void frmMain::PrepareTopic()
{
    if (TopicDocument.documentElement().isNull())
        return;
    TextNodeMap.clear();
    const QString target = GetTargetLang();
    // Completed on a copy: a completion that fails halfway leaves the topic
    // as it was, and nothing of it is shown or saved.
    XmlDocument completed;
    completed.setValidateOnParse(false);
    completed.setResolveExternals(false);
    cXMLTopic topic;
    if (!completed.loadXML(TopicDocument.xml()) || !topic.CompleteLanguage(completed, target)) {
        ShowNoTopic();
        dialogs().msgBox(QStringLiteral("Error during loading! Topic can not be completed!") + RefusalReason(topic.Refused(), target),
                         Dialogs::Critical);
        return;
    }
    if (target != mCommon::CurrentLanguage)
        EmptyUnits::OpenForText(completed, cXMLTopic::LanguageBlock(completed, mCommon::CurrentLanguage),
                                cXMLTopic::LanguageBlock(completed, target));
    TopicDocument = std::move(completed);
    if (!topic.DeletedItems().isEmpty()) {
        // Added to what earlier preparations of this topic dropped (in
        // another target language, say): a save writes without all of them.
        txtDeleted->moveCursor(QTextCursor::End);
        txtDeleted->insertPlainText(topic.DeletedItems());
        tabBook->setTabEnabled(2, true);
        dialogs().msgBox(QStringLiteral("Structure of topic has changed since last translation. "
                                        "Deleted items are available in ToC pane."),
                         Dialogs::Exclamation);
    }
    cXMLToTextTree builder;
    builder.StartParsing(TopicDocument, mCommon::CurrentLanguage, trvTextEnglish, nullptr);
    builder.StartParsing(TopicDocument, target, trvTextOther, &TextNodeMap);
    if (!View->BuildBoxes(trvTextEnglish, trvTextOther))
        dialogs().msgBox(NotDisplayed, Dialogs::Critical);
    LockBoxes(GetTopicState() == Complete);
    TopicChanged = false;
    StateChanged = false;
    ShowChangeStates();
    UpdateStatus();
}

std::function<void()> frmMain::StoreBox(TextBox *box)
{
    auto unit = std::make_shared<UnitWriter>(TopicDocument, TextNodeMap.value(box->Tag), box->Runs());
    return [unit] { unit->Place(); };
}

bool frmMain::StoreBoxes()
{
    // Every unit's new text is built before any unit changes, so a box that
    // cannot be stored stops the store with the topic as it was.
    std::vector<std::function<void()>> changes;
    try {
        for (TextBox *box : View->TargetBoxes()) {
            const TextTreeNode *piece = trvTextOther.NodeByKey(box->Tag);
            XmlNode node = TextNodeMap.value(box->Tag);
            if (!piece || node.isNull())
                throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The box belongs to no unit."));
            const QString kind = piece->parent()->Text;
            const QString text = box->toPlainText();
            if (isIndexKind(kind))
                changes.emplace_back([node, text]() mutable { node.setNodeValue(text); });
            else if (kind == QLatin1String("anchor"))
                changes.emplace_back([node, text]() mutable { node.setAttribute(QStringLiteral("name"), text); });
            else
                changes.push_back(StoreBox(box));
        }
        for (const std::function<void()> &change : changes)
            change();
    } catch (const VellumorError &) {
        dialogs().msgBox(QStringLiteral("Error while saving topic! Some part of topic could not be saved."), Dialogs::Critical);
        return false;
    }
    ShowTopicAgain();
    return true;
}

void frmMain::ShowTopicAgain()
{
    View->SavedScroll = scbMain->value();
    View->SavedPictureScroll = scbPicture->value();
    // The boxes are made anew: the one being typed in gets the focus back,
    // with the cursor where it was as far as its text still reaches.
    const TextBox *focused = View->FocusedTargetBox(QApplication::focusWidget());
    const qsizetype index = View->TargetBoxes().indexOf(focused);
    const int position = focused ? focused->textCursor().position() : 0;
    PrepareTopic();
    TextBox *box = View->TargetBoxes().value(index);
    if (!box)
        return;
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(std::min(position, box->document()->characterCount() - 1));
    box->setTextCursor(cursor);
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace translator
