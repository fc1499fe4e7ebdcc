#include "platform/dialogs/Dialogs.h"

#include <QtGlobal>

namespace {
QString gProgramTitle;
Dialogs *gDefault = nullptr;
Dialogs *gInstalled = nullptr;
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
    Dialogs *current = gInstalled ? gInstalled : gDefault;
    if (!current)
        qFatal("No dialog implementation installed");
    return *current;
}

void setDialogs(Dialogs *implementation)
{
    gInstalled = implementation;
}

void setDefaultDialogs(Dialogs *implementation)
{
    gDefault = implementation;
}
