// The dialogs of Translator's Tools and Help menus.
#include "Translator/frmMain.h"

#include "Author/frmAbout.h"
#include "Author/frmOptions.h"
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
