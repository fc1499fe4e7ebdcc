// The dialogs of Translator's Tools and Help menus.
#include "Translator/frmMain.h"

#include "output/frmOutput.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/ProgramProfile.h"
#include "services/frmBackup.h"
#include "services/frmImport.h"
#include "services/frmVerify.h"
#include "shareddialogs/frmAbout.h"
#include "shareddialogs/frmOptions.h"
#include "store/cString.h"

namespace translator {

// Settings and About open without the save question, since they do not use the open topic.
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

// Asks the save question but keeps the topic on view (StaysOpen). It returns false only when the
// user cancels or a chosen save fails, because ConfirmSaveTopic reports both as cancel.
bool frmMain::TopicKeptForLauncher()
{
    QString language;
    bool cancel = false;
    ConfirmSaveTopic(language, cancel, TopicAfterQuestion::StaysOpen);
    return !cancel;
}

void frmMain::ShowOutput()
{
    // Each project dialog opens only after the save question, so it works on the project as saved.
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

void frmMain::ShowBackup()
{
    if (!TopicKeptForLauncher())
        return;
    frmBackup form(ProgramProfile::translator(), this);
    form.SetProject(*CurrentProject);
    dialogs().showModal(form);
}

// A package extracted into a folder: the project file is then chosen there.
void frmMain::ShowImport()
{
    if (!TopicKeptForLauncher())
        return;
    // The folder is handed to the form before it is shown and is read after it closes. An empty
    // value opens nothing; a non-empty one starts the project file chooser in that folder.
    cString folder;
    frmImport form(ProgramProfile::translator(), this);
    form.SetProject(*CurrentProject);
    form.DestinationFolder(folder);
    dialogs().showModal(form);
    if (!folder.Value().isEmpty())
        OpenProjectDialog(folder.Value());
}

// The menu handlers only delegate, so the Show methods hold the save question and the dialog.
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
