// The save question and the dialogs Author's main window opens.
#include "Author/frmMain.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/error/VellumorError.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/htmledit/HtmlPageError.h"
#include "platform/sys/ProgramProfile.h"
#include "platform/ui/CommandGuard.h"
#include "services/frmBackup.h"
#include "services/frmContextHelp.h"
#include "services/frmExport.h"
#include "services/frmImport.h"
#include "services/frmNewLanguage.h"
#include "services/frmVerify.h"
#include "shareddialogs/frmAbout.h"
#include "shareddialogs/frmOptions.h"
#include "store/cConfigFile.h"
#include "store/mCommon.h"

namespace author {

// A page that does not answer may hold changes: the user is told, then asked.
bool frmMain::EditorChanged()
{
    try {
        return dEdit->isChanged();
    } catch (const HtmlPageError &error) {
        CommandGuard::report(error);
        return true;
    }
}

void frmMain::ConfirmSaveTopic(bool &cancel)
{
    cancel = false;
    TreeNode *node = CurrentTopic.TreeNode();
    if (!node || !TopicHasChanges())
        return;
    const int answer = dialogs().msgBox(QStringLiteral("Topic \"") + node->text()
                                            + QStringLiteral("\" has been changed. Save?"),
                                        Dialogs::YesNoCancel | Dialogs::Exclamation);
    // A save that did not happen counts as Cancel, so the caller does not drop the edits.
    if (answer == Dialogs::Cancel || (answer == Dialogs::Yes && !mnuSave_Click())) {
        trvBook->setCurrentItem(node);
        cancel = true;
    } else if (answer == Dialogs::No && StateChanged) {
        // The node shows again the state the file still holds.
        SetTopicPictures(node, CurrentTopic.State() != QLatin1String("complete"));
    }
}

bool frmMain::TopicKeptForDialog()
{
    bool cancel = false;
    ConfirmSaveTopic(cancel);
    return !cancel;
}

void frmMain::ShowOptions()
{
    frmOptions form(ProgramProfile::author(), this);
    dialogs().showModal(form);
    cConfigFile settings;
    settings.Load(ProgramProfile::author().settingsPath());
    ReadColors(settings);
}

void frmMain::ShowVerify()
{
    if (!TopicKeptForDialog())
        return;
    frmVerify form(this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
}

void frmMain::mnuVerify_Click()
{
    ShowVerify();
}

void frmMain::ShowNewLanguage()
{
    frmNewLanguage form(this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
}

void frmMain::mnuNewLanguage_Click()
{
    ShowNewLanguage();
}

void frmMain::ShowBackup()
{
    if (!TopicKeptForDialog())
        return;
    frmBackup form(ProgramProfile::author(), this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
}

void frmMain::mnuBackup_Click()
{
    ShowBackup();
}

void frmMain::ShowExport()
{
    if (!TopicKeptForDialog())
        return;
    {
        frmExport form(this);
        form.SetProject(CurrentProject);
        dialogs().showModal(form);
    }
    // The project locked, by this export or by another program's, is shown
    // so as another program's lock is: the tree and the shown topic stay,
    // read again from the files the export numbered; changes the question
    // above was told not to save go.
    if (CurrentProject.GetLockID() != m_lockShown)
        FollowLock(true);
}

void frmMain::mnuExport_Click()
{
    ShowExport();
}

// The tree is not rebuilt: the shown topic's node stays selected, and the
// topic is read again when the import rewrote its chapter file, so that the
// editor never holds, and a save never writes back, what was replaced.
void frmMain::ShowImport()
{
    if (!TopicKeptForDialog())
        return;
    frmImport form(ProgramProfile::author(), this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
    TreeNode *node = CurrentTopic.TreeNode();
    if (!node)
        return;
    trvBook->setCurrentItem(node);
    if (m_storedTopic.isCurrent())
        return;
    try {
        ShowTopic(node);
    } catch (const VellumorError &error) {
        // What the editor holds was replaced in the file: it is not kept.
        ShowNoTopic();
        if (dynamic_cast<const HtmlPageError *>(&error))
            throw;
        ShowFailure(QStringLiteral("Error!\r\n(procedure \"ShowImport\")"), error, Dialogs::Critical);
    }
}

void frmMain::mnuImport_Click()
{
    ShowImport();
}

void frmMain::mnuOptions_Click()
{
    ShowOptions();
}

void frmMain::ShowContextHelp()
{
    frmContextHelp form(this, this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
}

void frmMain::mnuContextHelp_Click()
{
    ShowContextHelp();
}

void frmMain::mnuContents_Click()
{
    mCommon::ShowHelp(winId(), 0);
}

void frmMain::mnuAbout_Click()
{
    frmAbout form(ProgramProfile::author(), this);
    dialogs().showModal(form);
}

} // namespace author
