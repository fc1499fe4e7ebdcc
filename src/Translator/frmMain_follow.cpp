// What other programs change in the open project's files, shown without
// opening the project again: the languages, both tables of contents with
// their titles, the selection and the open topic kept where they still are.
// The boxes are never replaced while they hold the user's changes: their
// save decides.
#include "Translator/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/ui/CommandGuard.h"
#include "platform/ui/TreeFollow.h"
#include "store/mCommon.h"

namespace translator {

void frmMain::WatchProjectFiles()
{
    m_watch.followWith([this] { return CommandGuard::runIfIdle([this] { FollowFiles(); }); });
}

void frmMain::beforeCommand()
{
    FollowFiles();
}

void frmMain::FollowFiles()
{
    // Nothing points at the nodes the last time took out any longer.
    m_goneNodes.clear();
    if (!ProjectIsOpen())
        return;
    const bool target = trvOther->topLevelItemCount() > 0;
    TreeView english;
    TreeView other;
    const int read = m_watch.readChanges(*CurrentProject, [&] {
        return FillTree(english, mCommon::CurrentLanguage) && (!target || FillTree(other, TargetTreeLanguage));
    });
    if (read & ProjectWatch::ProjectFile)
        FollowLanguages();
    if (read & ProjectWatch::BookFiles)
        FollowTrees(english, target ? &other : nullptr);
}

void frmMain::FollowLanguages()
{
    const QString target = cmbLangs->currentText();
    const QString preview = cmbPrevLangs->currentText();
    int main = -1;
    int first = -1;
    ListLanguages(main, first);
    cmbLangs->setCurrentIndex(cmbLangs->findText(target));
    cmbPrevLangs->setCurrentIndex(cmbPrevLangs->findText(preview));
}

void frmMain::FollowTrees(const TreeView &english, const TreeView *other)
{
    TreeFollow::follow(*trvEnglish, english, m_goneNodes);
    if (other)
        TreeFollow::follow(*trvOther, *other, m_goneNodes);
    if (PopupNode && !PopupNode->tree())
        PopupNode = nullptr;
    const QString id = GetTopicID();
    if (id.isEmpty())
        return;
    if (NodeByKey(*trvEnglish, id)) {
        m_deletedTopic.clear();
        FollowOpenTopic(id);
        return;
    }
    const bool changed = TopicChanged || StateChanged;
    if (id != m_deletedTopic) {
        const XmlNode title = TopicTitle(mCommon::CurrentLanguage);
        dialogs().msgBox(MessageText::topicDeleted(title.isNull() ? id : title.text(), changed), Dialogs::Exclamation);
    }
    m_deletedTopic = id;
    if (!changed)
        ShowNoTopic();
}

void frmMain::FollowOpenTopic(const QString &id)
{
    TreeNode *node = NodeByKey(*trvOther, id);
    // The node shows the title and the lock the user set and has not saved yet.
    if (node && !TitleBeforeChange.isEmpty()) {
        TitleBeforeChange = node->text();
        UntitledBeforeChange = node->Untranslated();
        RenameNodes(node, TopicTitle(GetTargetLang()).text());
    }
    if (StateChanged)
        SetTopicPictures(node, GetTopicState() == QLatin1String("complete"));
    UpdateStatus();
    // Moved into another chapter, the topic is saved there.
    try {
        m_storedTopic.moveTo(ChapterFileOf(NodeByKey(*trvEnglish, id)));
    } catch (const VellumorError &) {
        // No chapter of the project holds it now: its save says so.
    }
}

} // namespace translator
