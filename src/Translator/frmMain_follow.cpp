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
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeFollow.h"
#include "store/mCommon.h"
#include "store/tree/BookPartRead.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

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
    const ProjectWatch::Read read = m_watch.readChanges(*CurrentProject, [this](const QString &chapter) {
        return trvEnglish->node(chapter) != nullptr;
    });
    if (read.changes & ProjectWatch::ProjectFile)
        FollowLanguages();
    if (read.changes & ProjectWatch::BookFiles)
        FollowBook(read);
}

void frmMain::FollowBook(const ProjectWatch::Read &read)
{
    // Both trees from one read of each file.
    const bool target = trvOther->topLevelItemCount() > 0;
    TreeView &english = m_spareEnglish.tree();
    TreeView &other = m_spareOther.tree();
    cTreeView englishFiller(ProgramProfile::translator());
    cTreeView otherFiller(ProgramProfile::translator());
    cSAXTreeBuilder englishBuilder;
    cSAXTreeBuilder otherBuilder;
    PrepareFill(englishFiller, englishBuilder, english, mCommon::CurrentLanguage, trvEnglish->pictures());
    QList<BookPartRead::Tree> trees{{&englishBuilder, &english, trvEnglish}};
    if (target) {
        PrepareFill(otherFiller, otherBuilder, other, TargetTreeLanguage, trvOther->pictures());
        trees.append({&otherBuilder, &other, trvOther});
    }
    BookPartRead reader(trees, read);
    if (reader.read())
        FollowTrees(english, target ? &other : nullptr, reader.kept());
    m_spareEnglish.clear();
    m_spareOther.clear();
}

void frmMain::FollowLanguages()
{
    const QString target = cmbLangs->currentText();
    const QString preview = cmbPrevLangs->currentText();
    int main = -1;
    ListLanguages(CurrentProject->languageList(), main);
    cmbLangs->setCurrentIndex(cmbLangs->findText(target));
    cmbPrevLangs->setCurrentIndex(cmbPrevLangs->findText(preview));
}

void frmMain::FollowTrees(const TreeView &english, const TreeView *other, const QSet<QString> &kept)
{
    TreeFollow::follow(*trvEnglish, english, m_goneNodes, kept);
    if (other)
        TreeFollow::follow(*trvOther, *other, m_goneNodes, kept);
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
