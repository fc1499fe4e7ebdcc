#pragma once

#include <QString>
#include <QUrl>

// What shows the programs' own help, so tests can see which page a help
// call opens without a window.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;

    // Shows a page of the framed help (its "index.html" for the contents)
    // in the program's help window.
    virtual void showPage(const QUrl &page) = 0;
    // Whether the desktop has a viewer registered for compiled help files.
    virtual bool compiledViewerRegistered() = 0;
    // Opens a compiled help file with the desktop's viewer.
    virtual void openCompiled(const QString &file) = 0;
    // Opens a file with the program the desktop has for its type; false
    // when the desktop has none, or could not start it.
    virtual bool openWithDesktop(const QString &file) = 0;
};

// The viewer in use; the program's unless a test installed another.
HelpViewer &helpViewer();
// Installs the given implementation (not owned); nullptr restores the default.
void setHelpViewer(HelpViewer *implementation);
// Installs the implementation used when none was set; called once by each program.
void setDefaultHelpViewer(HelpViewer *implementation);
