/*
 * Keeps the program title and the Dialogs seam in file-level globals. dialogs() gives the
 * installed implementation, else the default, and stops the program when neither is set.
 */
#include "platform/dialogs/Dialogs.h"

#include "platform/dialogs/Seam.h"

namespace {
QString gProgramTitle;
Seam<Dialogs> gSeam("dialog implementation");
}

void Dialogs::setProgramTitle(const QString &title)
{
    gProgramTitle = title;
}

QString Dialogs::programTitle()
{
    return gProgramTitle;
}

Dialogs &dialogs()
{
    return gSeam.current();
}

Dialogs *setDialogs(Dialogs *implementation)
{
    return gSeam.install(implementation);
}

void setDefaultDialogs(Dialogs *implementation)
{
    gSeam.setDefault(implementation);
}
