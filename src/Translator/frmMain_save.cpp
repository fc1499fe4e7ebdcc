// Saving the open topic of Translator's main window into its chapter file.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "store/StoredTopic.h"
#include "store/WorkFile.h"
#include "store/mCommon.h"

namespace translator {

bool frmMain::SaveTopic(const QString &language)
{
    const QString id = GetTopicID();
    if (id.isEmpty())
        return false;
    try {
        const QString chapterFile = ChapterFileOf(NodeByKey(*trvEnglish, id));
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
        // The whole file is written anew beside it and renamed over it; a
        // topic no longer in the file leaves the file as it was.
        WorkFile work = WorkFile::freshBeside(chapterFile);
        if (StoredTopic(chapterFile, id).replace(work, TopicDocument.documentElement().xml()) != WorkFile::Replaced)
            throw VellumorError(VellumorError::FileError, work.errorString());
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

} // namespace translator
