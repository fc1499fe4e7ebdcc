/*
 * helpViewer hands out whatever the one Seam holds now; the two setters put a test's viewer or the
 * default there.
 */
#include "platform/help/HelpViewer.h"

#include "platform/dialogs/Seam.h"

namespace {
Seam<HelpViewer> gSeam("help viewer");
}

HelpViewer &helpViewer()
{
    return gSeam.current();
}

void setHelpViewer(HelpViewer *implementation)
{
    gSeam.install(implementation);
}

void setDefaultHelpViewer(HelpViewer *implementation)
{
    gSeam.setDefault(implementation);
}
