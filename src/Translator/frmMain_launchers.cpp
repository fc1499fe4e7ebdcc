// The dialogs of Translator's Tools and Help menus.
#include "Translator/frmMain.h"

#include "Author/frmAbout.h"
#include "Author/frmOptions.h"
#include "output/frmOutput.h"
#include "services/frmVerify.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/ProgramProfile.h"

namespace translator {

void frmMain::mnuSettings_Click()
{
    frmOptions form(ProgramProfile::translator(), this);
    dialogs().showModal(form);
}

void frmMain::mnuAbout_Click()
{
    frmAbout form(ProgramProfile::translator(), this);
    dialogs().showModal(form);
}

void frmMain::mnuContents_Click()
{
    ShowHelp();
}

bool frmMain::TopicKeptForLauncher()
{
    QString language;
    bool cancel = false;
    ConfirmSaveTopic(language, cancel, TopicAfterQuestion::StaysOpen);
    return !cancel;
}

void frmMain::ShowOutput()
{
    if (!TopicKeptForLauncher())
        return;
    // The output run reads the help compiler from Translator's own settings.
    frmOutput form(ProgramProfile::translator(), this, this);
    form.SetProject(*CurrentProject);
    dialogs().showModal(form);
}

void frmMain::ShowVerify()
{
    if (!TopicKeptForLauncher())
        return;
    frmVerify form(this);
    form.SetProject(*CurrentProject);
    dialogs().showModal(form);
}

void frmMain::mnuVerify_Click()
{
    ShowVerify();
}

void frmMain::mnuCreateOutput_Click()
{
    ShowOutput();
}

void frmMain::mnuExport_Click()
{
    ShowBackup();
}

void frmMain::mnuImport_Click()
{
    ShowImport();
}

} // namespace translator
