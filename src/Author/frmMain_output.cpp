// The Create Output command: the output dialog over the open project.
#include "Author/frmMain.h"

#include "output/frmOutput.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/ProgramProfile.h"

namespace author {

void frmMain::mnuOutput_Click()
{
    ShowOutput();
}

// Offers to save a changed topic first; Cancel stops.
void frmMain::ShowOutput()
{
    if (!TopicKeptForDialog())
        return;
    frmOutput form(ProgramProfile::author(), this, this);
    form.SetProject(CurrentProject);
    dialogs().showModal(form);
}

} // namespace author
