// Opening, closing and unlocking projects in Author's main window, with the
// project file's in-use marker (its write bits) and the export lock.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "store/mCommon.h"

#include <QFile>

namespace author {

namespace {

const QString Caption = QStringLiteral("Vellumor Author");

QString lockLines(const cProject &project)
{
    return QStringLiteral("STAMP: ") + project.GetLockStamp() + QStringLiteral("\r\nCOMMENT: ")
           + project.GetLockDescription();
}

} // namespace

void frmMain::OpenProject(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!mCommon::MayOpenProject(path))
        return;
    CloseProject();
    FollowProject(path);
    if (!CurrentProject.Load(path)) {
        ShowStartPage();
        return;
    }
    if (!mCommon::TakeProject(path, ProgramProfile::author().title)) {
        ShowStartPage();
        return;
    }
    m_projectOpen = true;
    mCommon::CurrentLanguage = CurrentProject.GetMainLangAbbrev();
    // A book that cannot be read whole leaves no half-shown project behind.
    bool built = false;
    try {
        built = BuildBookTree();
    } catch (const VellumorError &error) {
        AbandonOpen();
        dialogs().msgBox(QStringLiteral("Book can not be read! The project can not be opened.\r\n\r\n")
                             + error.description(),
                         Dialogs::Exclamation);
        return;
    }
    if (!built) {
        AbandonOpen();
        return;
    }
    EnableProject();
    SetEditorBaseFolder();
    ShowProjectCaption();
    ResetStatusBar();
    m_lockShown = CurrentProject.GetLockID();
    if (!m_lockShown.isEmpty()) {
        trvBook->setDragEnabled(false);
        TellLocked();
    }
}

void frmMain::TellLocked(const QString &more)
{
    dialogs().msgBox(QStringLiteral("Project has been exported and still is locked.\r\n\r\n") + lockLines(CurrentProject)
                         + QStringLiteral("\r\n\r\nTherefore, project is read-only.") + more,
                     Dialogs::Exclamation);
}

void frmMain::AbandonOpen()
{
    CloseProject();
    ShowStartPage();
}

void frmMain::ShowProjectCaption()
{
    setWindowTitle(Caption + QStringLiteral(" - ") + CurrentProject.GetProjectFile() + QStringLiteral(" (")
                   + mCommon::CurrentLanguage + QStringLiteral(")"));
}

void frmMain::mnuOpen_Click()
{
    bool cancel = false;
    ConfirmSaveTopic(cancel);
    if (cancel)
        return;
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("Vellumor project files (*.vlp)|*.vlp|All files (*.*)|*.*");
    const QString path = dialogs().openFile(request);
    if (!path.isEmpty())
        OpenProject(path);
}

void frmMain::CloseProject()
{
    QFile::remove(mCommon::GetTempDir() + QStringLiteral("vellumor_temp.html"));
    m_watch.stop();
    m_keptTopic.clear();
    m_lockShown.clear();
    if (m_projectOpen) {
        mCommon::ReleaseProject(CurrentProject.GetProjectFile());
        m_projectOpen = false;
    }
    mCommon::CurrentLanguage.clear();
    trvBook->setDragEnabled(true);
    setWindowTitle(Caption);
    ClearTree();
    // Closing goes on when the page does not answer: the user is told.
    CommandGuard::attempt([this] { ShowNoTopic(); });
}

void frmMain::UnlockProject()
{
    if (CurrentProject.GetLockID().isEmpty())
        return;
    // The lock as the project file has it now: the question names it, and
    // only it is removed. One another program took meanwhile stays, and the
    // project opened again says so.
    CurrentProject.ReadAgain();
    const QString id = CurrentProject.GetLockID();
    const QString question =
        QStringLiteral("Project lock properties:\r\n\r\n") + lockLines(CurrentProject)
        + QStringLiteral("\r\n\r\nIf you unlock project, it will be not possible to import languages from exported "
                         "projects any longer.\r\n\r\nAre you sure you want to unlock project?");
    if (!id.isEmpty()
        && dialogs().msgBox(question, Dialogs::YesNo | Dialogs::Exclamation | Dialogs::DefaultButton2) != Dialogs::Yes)
        return;
    CurrentProject.RemoveLock(id);
    const QString path = CurrentProject.GetProjectFile();
    mnuNew_Click();
    OpenProject(path);
}

void frmMain::mnuUnlock_Click()
{
    UnlockProject();
}

void frmMain::mnuUnlockProject_Click()
{
    UnlockProject();
}

} // namespace author
