#include "platform/help/HelpViewer.h"

#include <QtGlobal>

namespace {
HelpViewer *gDefault = nullptr;
HelpViewer *gInstalled = nullptr;
}

HelpViewer &helpViewer()
{
    HelpViewer *current = gInstalled ? gInstalled : gDefault;
    if (!current)
        qFatal("No help viewer installed");
    return *current;
}

void setHelpViewer(HelpViewer *implementation)
{
    gInstalled = implementation;
}

void setDefaultHelpViewer(HelpViewer *implementation)
{
    gDefault = implementation;
}
