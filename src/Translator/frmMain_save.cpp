// Saving the open topic of Translator's main window into its chapter file:
// only the target language's part, put into the topic as the file holds it
// at the moment of the save, so what others saved meanwhile stays.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/ui/TreeView.h"
#include "platform/xml/XmlDocument.h"
#include "store/StoreError.h"
#include "store/WorkFile.h"
#include "store/mCommon.h"

namespace translator {

bool frmMain::SaveTopic(const QString &language)
{
    const QString id = GetTopicID();
    if (id.isEmpty())
        return false;
    try {
        const QString stamped = language.isEmpty() ? GetTargetLang() : language;
        // A title without a stamp stops the save before anything changes.
        for (const XmlNode &title : TitlesIn(stamped))
            if (!title.hasAttribute(QStringLiteral("stamp")))
                throw VellumorError(VellumorError::InvalidArgument, QStringLiteral("The title has no stamp."));
        QStringList stamps;
        for (const XmlNode &title : TitlesIn(stamped))
            stamps << title.getAttribute(QStringLiteral("stamp"));
        StampTitles(stamped, QStringList(stamps.size(), mCommon::CurrentStamp()));
        const bool topicChanged = TopicChanged;
        const bool stateChanged = StateChanged;
        const bool stored = StoreBoxes();
        TopicChanged = topicChanged;
        StateChanged = stateChanged;
        ShowChangeStates();
        if (!stored)
            throw VellumorError(VellumorError::InvalidArgument, QStringLiteral("A box could not be stored."));
        const TopicLanguage::Choice choice = WriteTopic(stamped);
        if (choice == TopicLanguage::Cancel)
            return false;
        if (choice == TopicLanguage::TakeTheirs) {
            ReloadTopic();
            ShowStoredTitle(stamped);
            return true;
        }
        // Nothing written: the titles keep the stamps the file has.
        if (choice == TopicLanguage::Unchanged)
            StampTitles(stamped, stamps);
        TopicChanged = false;
        StateChanged = false;
        TitleBeforeChange.clear();
        ShowChangeStates();
        UpdateStatus();
        return true;
    } catch (const VellumorError &error) {
        if (error.number() == StoreError::TitleTaken)
            dialogs().msgBox(error.description(), Dialogs::Exclamation);
        else if (error.number() == StoreError::Refused)
            dialogs().msgBox(MessageText::unchanged(error.description(), QString()), Dialogs::Exclamation);
        else
            dialogs().msgBox(MessageText::unchanged(QStringLiteral("Error! Saving of topic failed!"), error.description()),
                             Dialogs::Critical);
        return false;
    }
}

QList<XmlNode> frmMain::TitlesIn(const QString &language) const
{
    QList<XmlNode> titles;
    for (const XmlNode &child : TopicDocument.documentElement().childNodes())
        if (child.localName() == QLatin1String("title") && child.getAttribute(QStringLiteral("lang")) == language)
            titles << child;
    return titles;
}

void frmMain::StampTitles(const QString &language, const QStringList &stamps)
{
    const QList<XmlNode> titles = TitlesIn(language);
    for (qsizetype i = 0; i < titles.size() && i < stamps.size(); ++i) {
        XmlNode title = titles.at(i);
        title.setAttribute(QStringLiteral("stamp"), stamps.at(i));
    }
}

TopicLanguage::Choice frmMain::WriteTopic(const QString &language)
{
    const QString id = GetTopicID();
    // A topic put into the window without reading it: the file's topic as
    // it is now stands for what was read.
    if (m_storedTopic.id() != id) {
        m_storedTopic = StoredTopic(ChapterFileOf(NodeByKey(*trvEnglish, id)), id);
        if (!m_storedTopic.read())
            throw VellumorError(VellumorError::FileError, QStringLiteral("The chapter file can not be read."));
    }
    XmlDocument now;
    const auto merge = [&](XmlNode &merged) {
        CheckRetitleNow(language);
        XmlDocument readDocument;
        const XmlNode read = TopicLanguage::readAgain(m_storedTopic, readDocument, now);
        const XmlNode title = TopicTitle(language);
        const TopicLanguage::Choice choice = TopicLanguage::check(
            read, now.documentElement(), TopicDocument.documentElement(), language, title.isNull() ? QString() : title.text());
        if (choice == TopicLanguage::Cancel || choice == TopicLanguage::TakeTheirs)
            return choice;
        const XmlNode before = now.documentElement().cloneNode(true);
        merged = MergedTopic(now, read, language);
        return TopicLanguage::unchanged(before, now.documentElement(), language) ? TopicLanguage::Unchanged : choice;
    };
    WorkFile work = WorkFile::ofProject(CurrentProject->GetProjectFile(), m_storedTopic.chapterFile());
    TopicLanguage::Choice choice = TopicLanguage::NoConflict;
    const WorkFile::Result result = TopicLanguage::save(m_storedTopic, work, merge, choice);
    if (choice == TopicLanguage::Cancel || choice == TopicLanguage::TakeTheirs)
        return choice;
    if (result != WorkFile::Replaced && choice != TopicLanguage::Unchanged)
        throw VellumorError(VellumorError::FileError, work.errorString());
    TakeOtherParts(now.documentElement(), language);
    return choice;
}

// The title dialog's check, made again as the chapter file is at the save:
// another program may have given a topic beside this one the new title.
void frmMain::CheckRetitleNow(const QString &language)
{
    const XmlNode title = TopicTitle(language);
    if (TitleBeforeChange.isEmpty() || language != GetTargetLang() || title.isNull() || title.text() == TitleBeforeChange)
        return;
    if (const TreeNode *node = NodeByKey(*trvOther, GetTopicID()))
        CheckTitleFree(node, TitlesBeside(node, m_storedTopic.chapterFile()), title.text(), TopicTitleTaken, true);
}

XmlNode frmMain::MergedTopic(XmlDocument &now, const XmlNode &read, const QString &language)
{
    const XmlNode mine = TopicDocument.documentElement();
    TopicLanguage::put(now, read, mine, language);
    // The numbers the opening gave the main language's blocks go with the
    // translation that refers to them, while the file's blocks are still
    // that text: the main language's text is never written from here, the
    // next opening numbers blocks another program changed.
    const QString main = mCommon::CurrentLanguage;
    if (language != main && TopicLanguage::same(now.documentElement(), mine, main, TopicLanguage::BlockOnly))
        TopicLanguage::put(now, read, mine, main, TopicLanguage::BlockOnly);
    return now.documentElement();
}

void frmMain::TakeOtherParts(const XmlNode &written, const QString &language)
{
    XmlNode topic = TopicDocument.documentElement();
    QStringList languages;
    for (const XmlNode &child : written.childNodes())
        if (child.nodeType() == XmlNode::Element && child.hasAttribute(QStringLiteral("lang"))
            && !languages.contains(child.getAttribute(QStringLiteral("lang"))))
            languages << child.getAttribute(QStringLiteral("lang"));
    languages.removeAll(language);
    // Compared before they come in: what the window shows of them is redrawn
    // only where the file's text differs.
    QStringList retitled;
    QStringList rewritten;
    for (const QString &other : std::as_const(languages)) {
        if (TopicLanguage::title(topic, other).text() != TopicLanguage::title(written, other).text())
            retitled << other;
        if (!TopicLanguage::same(topic, written, other, TopicLanguage::BlockOnly))
            rewritten << other;
    }
    // Against the window's own topic as read, the file's states are taken too.
    for (const QString &other : std::as_const(languages))
        TopicLanguage::put(TopicDocument, topic, written, other);
    // The window shows the state the file took (Author's mark for review, say).
    XmlNode shown = TopicTitle(language);
    const XmlNode stored = TopicLanguage::title(written, language);
    if (!shown.isNull() && !stored.isNull())
        shown.setAttribute(QStringLiteral("state"), stored.getAttribute(QStringLiteral("state")));
    ShowTakenParts(retitled, rewritten);
}

void frmMain::ShowTakenParts(const QStringList &retitled, const QStringList &rewritten)
{
    const QString main = mCommon::CurrentLanguage;
    if (retitled.contains(main))
        ShowMainTitle();
    // The target boxes hold what was just saved: built again, they hold it still.
    if (rewritten.contains(main))
        ShowTopicAgain();
    if (retitled.contains(main) || rewritten.contains(main))
        ShowPreview(main, htmlEnglish);
    const QString reference = PreviewLanguage();
    if (tabEnglish->currentIndex() == 2 && !reference.isEmpty()
        && (retitled.contains(reference) || rewritten.contains(reference)))
        cmbPrevLangs_Click();
}

void frmMain::ShowMainTitle()
{
    const QString id = GetTopicID();
    const QString title = TopicTitle(mCommon::CurrentLanguage).text();
    if (TreeNode *source = NodeByKey(*trvEnglish, id))
        source->setText(title);
    // A topic not translated yet shows the main title in the target tree too.
    TreeNode *target = NodeByKey(*trvOther, id);
    if (target && target->Untranslated())
        target->setText(title);
}

} // namespace translator
