// The save question and the dialogs Author's main window opens.
#include "Author/frmMain.h"

#include "Author/frmAbout.h"
#include "Author/frmOptions.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/htmledit/HtmlEditControl.h"
#include "platform/sys/ProgramProfile.h"
#include "services/frmContextHelp.h"
#include "store/cConfigFile.h"
#include "store/mCommon.h"

namespace author {

void frmMain::ConfirmSaveTopic(bool &cancel)
{
    cancel = false;
    TreeNode *node = CurrentTopic.TreeNode();
    if (!node || !(dEdit->isChanged() || TopicChanged || StateChanged))
        return;
    const int answer = dialogs().msgBox(QStringLiteral("Topic \"") + node->text()
                                            + QStringLiteral("\" has been changed. Save?"),
                                        Dialogs::YesNoCancel | Dialogs::Exclamation);
    // A save that did not happen counts as Cancel, so the caller does not drop the edits.
    if (answer == Dialogs::Cancel || (answer == Dialogs::Yes && !mnuSave_Click())) {
        trvBook->setCurrentItem(node);
        cancel = true;
    }
}

void frmMain::ShowOptions()
{
    frmOptions form(ProgramProfile::author(), this);
    dialogs().showModal(form);
    cConfigFile settings;
    settings.Load(ProgramProfile::author().settingsPath());
    ReadColors(settings);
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
