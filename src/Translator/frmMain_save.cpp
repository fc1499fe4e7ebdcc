// Saving the open topic of Translator's main window into its chapter file:
// only the target language's part, put into the topic as the file holds it
// at the moment of the save, so what others saved meanwhile stays.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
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
        QList<XmlNode> titles;
        for (const XmlNode &child : TopicDocument.documentElement().childNodes())
            if (child.localName() == QLatin1String("title") && child.getAttribute(QStringLiteral("lang")) == stamped)
                titles << child;
        // A title without a stamp stops the save before anything changes.
        for (const XmlNode &title : titles)
            if (!title.hasAttribute(QStringLiteral("stamp")))
                throw VellumorError(VellumorError::InvalidArgument, QStringLiteral("The title has no stamp."));
        const QString stamp = mCommon::CurrentStamp();
        for (XmlNode title : titles)
            title.setAttribute(QStringLiteral("stamp"), stamp);
        const bool topicChanged = TopicChanged;
        const bool stateChanged = StateChanged;
        const bool stored = StoreBoxes();
        TopicChanged = topicChanged;
        StateChanged = stateChanged;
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
        TopicChanged = false;
        StateChanged = false;
        TitleBeforeChange.clear();
        UpdateStatus();
        return true;
    } catch (const VellumorError &error) {
        dialogs().msgBox(MessageText::unchanged(QStringLiteral("Error! Saving of topic failed!"), error.description()),
                         Dialogs::Critical);
        return false;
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
    XmlDocument readDocument;
    XmlDocument now;
    const XmlNode read = TopicLanguage::readAgain(m_storedTopic, readDocument, now);
    const XmlNode mine = TopicDocument.documentElement();
    const XmlNode title = TopicTitle(language);
    const TopicLanguage::Choice choice = TopicLanguage::check(read, now.documentElement(), mine, language,
                                                              title.isNull() ? QString() : title.text());
    if (choice == TopicLanguage::Cancel || choice == TopicLanguage::TakeTheirs)
        return choice;
    const QString main = mCommon::CurrentLanguage;
    // Decided before the put: read may be now's own element.
    const bool mainBlocksAsRead = TopicLanguage::same(read, now.documentElement(), main, TopicLanguage::BlockOnly);
    TopicLanguage::put(now, read, mine, language);
    // The numbers the opening gave the main language's blocks go with the
    // translation that refers to them, unless the blocks changed meanwhile:
    // the next opening numbers those.
    if (language != main && mainBlocksAsRead)
        TopicLanguage::put(now, read, mine, main, TopicLanguage::BlockOnly);
    WorkFile work = WorkFile::freshBeside(m_storedTopic.chapterFile());
    if (m_storedTopic.replace(work, now.documentElement().xml()) != WorkFile::Replaced)
        throw VellumorError(VellumorError::FileError, work.errorString());
    // The window shows the state the file took (Author's mark for review, say).
    XmlNode shown = TopicTitle(language);
    const XmlNode written = TopicLanguage::title(now.documentElement(), language);
    if (!shown.isNull() && !written.isNull())
        shown.setAttribute(QStringLiteral("state"), written.getAttribute(QStringLiteral("state")));
    return choice;
}

} // namespace translator
