#pragma once

#include "platform/browser/QtHelpViewer.h"
#include "platform/browser/WebEngineSandbox.h"
#include "platform/ui/PaintingLockWait.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/QtDialogs.h"

#include <QApplication>

// The start of either program: its allocator's policy, the web engine's sandbox as root, the application, the real dialogs titled with
// the program's name, its help window, waits for other programs' locks that keep the windows
// painting, a word when the user's settings cannot be kept, and its main window, given the arguments after the program's name, until the window
// closes.
template<class MainWindow>
int runProgram(int argc, char *argv[], const QString &title)
{
    ProcessMemory::keepLargeBlocks();
    // Before the web engine is made, which happens with the application.
    WebEngineSandbox::allowRoot();
    QApplication app(argc, argv);
    ProgramFolder::setUpApplication();
    QtDialogs dialogImplementation;
    setDefaultDialogs(&dialogImplementation);
    Dialogs::setProgramTitle(title);
    QtHelpViewer helpViewerImplementation;
    setDefaultHelpViewer(&helpViewerImplementation);
    PaintingLockWait lockWaitImplementation;
    setLockWait(&lockWaitImplementation);
    // Said once, before anything is read or kept there.
    if (const QString notice = ProgramFolder::notKeptNotice(); !notice.isEmpty())
        dialogs().msgBox(notice, Dialogs::OKOnly | Dialogs::Exclamation);
    MainWindow window(QCoreApplication::arguments().mid(1));
    window.show();
    return app.exec();
}
