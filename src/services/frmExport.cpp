#include "services/frmExport.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/MessageText.h"
#include "platform/error/VellumorError.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/TreeView.h"
#include "services/ArchiveList.h"
#include "services/ExportNumbering.h"
#include "services/frmBackup.h"
#include "store/StagedRewrite.h"
#include "store/BookElements.h"
#include "store/StoreError.h"
#include "store/cProject.h"
#include "store/cSAXOutputVerifier.h"
#include "store/mCommon.h"
#include "store/tree/cSAXTreeBuilder.h"
#include "store/tree/cTreeView.h"

#include <QRandomGenerator>
#include <QTreeWidgetItemIterator>

namespace {

const QString Failed = QStringLiteral("Error! Export was not successfull!");
const QString AlreadyLocked = QStringLiteral("Project has been already exported and it is locked!");
// The archive dialog's mode: its caption, and the folder it keeps for packages.
const QString PackageCaption = QStringLiteral("Export");

// A short name no other export draws: the lock ties a package to its project.
QString freshLockId()
{
    return QStringLiteral("rad%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')).toUpper();
}

int question(const QString &text)
{
    return dialogs().msgBox(text, Dialogs::YesNo | Dialogs::Exclamation);
}

} // namespace

frmExport::frmExport(QWidget *owner)
    : ArchiveRunDialog(owner)
{
    setupUi(this);
}

void frmExport::SetProject(cProject &project)
{
    m_project = &project;
}

void frmExport::Form_Activate()
{
    if (!m_project->GetLockID().isEmpty()) {
        dialogs().msgBox(AlreadyLocked, Dialogs::Exclamation);
        reject();
        return;
    }
    bool exported = false;
    try {
        exported = ExportProject();
    } catch (const VellumorError &error) {
        // A parse error has said what is wrong and where; a second box would only repeat it.
        if (error.number() == StoreError::Refused)
            dialogs().msgBox(error.description(), Dialogs::Exclamation);
        else if (error.number() != StoreError::ParseErrorShown)
            dialogs().msgBox(MessageText::unchanged(Failed, error.description()), Dialogs::Critical);
    }
    done(exported ? Accepted : Rejected);
}

// Every question comes first; the project's locks are held only while the
// change is made, and what it decides on (the lock, the chapters and their
// topics) is read under them, from the files.
bool frmExport::ExportProject()
{
    const QString projectFile = m_project->GetProjectFile();
    if (!mCommon::HasFreeSpace(projectFile)) {
        dialogs().msgBox(mCommon::FreeSpaceMessage(projectFile), Dialogs::Exclamation);
        return false;
    }
    if (!VerifyMainLanguage())
        return false;
    const QString comment = dialogs().inputBox(
        QStringLiteral("Project will be locked now. As long as project stays locked, it is possible to import "
                       "languages to it. You may add comment to lock now."),
        QStringLiteral("Lock Comment"));
    const QString package = frmBackup::AskArchive(PackageCaption, ArchiveList::ofProject(*m_project));
    if (package.isEmpty()) {
        dialogs().msgBox(MessageText::unchanged(Failed, QString()), Dialogs::Critical);
        return false;
    }
    {
        // The lock, the numbered chapter files and the package change together:
        // a project locked without its package would refuse a second export.
        StagedRewrite change(projectFile, QStringLiteral("Export"));
        m_project->JoinChange(change);
        // Another program's export meanwhile keeps its lock, which ties its package to the project.
        if (!m_project->GetLockID().isEmpty())
            throw StoreError(StoreError::Refused, MessageText::unchanged(AlreadyLocked, QString()));
        m_project->SetLock(freshLockId(), mCommon::CurrentStamp(), comment);
        repaint();
        NumberTopics(change);
        Label4->setText(QStringLiteral("Export finished."));
        if (!WritePackage(change, package))
            return false;
        if (!change.commit())
            throw StoreError(StoreError::FileError, change.errorString());
    }
    dialogs().msgBox(QStringLiteral("Export was successfull!"), Dialogs::Exclamation);
    return true;
}

bool frmExport::VerifyMainLanguage()
{
    const QString bookFile = m_project->getBookFile();
    if (bookFile.isEmpty())
        return true;
    cSAXOutputVerifier verifier;
    verifier.Language(mCommon::CurrentLanguage);
    verifier.ProjectFolder(m_project->GetProjectFolder());
    // A parse error has been shown, with the file and the place.
    if (!BookElements::readWholeBook(bookFile, verifier))
        return false;
    const QString language = m_project->getLanguageName(mCommon::CurrentLanguage);
    if (verifier.IncompleteTopics() > 0
        && question(language + QStringLiteral(" language includes ") + QString::number(verifier.IncompleteTopics())
                    + QStringLiteral(" uncompleted topics! Export project anyway?"))
               != Dialogs::Yes)
        return false;
    return verifier.MissingImages().isEmpty()
        || question(QStringLiteral("Images\n\n") + verifier.MissingImages() + QStringLiteral("\nare missing in ") + language
                    + QStringLiteral(" language! Export project anyway?"))
               == Dialogs::Yes;
}

// Every topic of the book as the book tree shows it, in the tree's order,
// read from the files under the change's locks; each chapter file
// rewritten once for all its topics.
void frmExport::NumberTopics(StagedRewrite &change)
{
    TreeView tree;
    if (!cSAXTreeBuilder::BuildMainTree(tree, m_project->getBookFile()))
        throw StoreError(StoreError::ParseErrorShown, QStringLiteral("The book file cannot be read!"));
    QList<ExportNumbering::Topic> topics;
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++nodes) {
        auto *node = static_cast<TreeNode *>(*it);
        if (node->Tag == QLatin1String("topic"))
            topics << ExportNumbering::Topic{node->Key(), m_project->getChapterFile(cTreeView::ChapterID(node))};
    }
    InitProgressBar(nodes);
    const int others = nodes - int(topics.size());
    ExportNumbering numbering(change, mCommon::CurrentLanguage);
    numbering.run(topics, [this, others](int done) {
        ProgressBar()->setValue(others + done);
        repaint();
    });
    ProgressBar()->setValue(nodes);
}

bool frmExport::WritePackage(StagedRewrite &change, const QString &package)
{
    frmBackup form(ProgramProfile::author(), this);
    form.SetProject(*m_project);
    form.Change(change);
    form.FormCaption(PackageCaption);
    form.ArchivePath(package);
    form.Message(QStringLiteral("Finishing export. Please wait."));
    if (dialogs().showModal(form) == QDialog::Accepted)
        return true;
    // Other programs wait for the project file no longer than the export.
    change.discard();
    // The archive dialog has told its own failure.
    return false;
}
