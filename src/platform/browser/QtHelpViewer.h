#pragma once

#include "platform/help/HelpViewer.h"

#include <QPointer>

class HelpWindow;

// The help window of the program, and the desktop's viewer for compiled help.
class QtHelpViewer : public HelpViewer
{
public:
    ~QtHelpViewer() override;

    void showPage(const QUrl &page) override;
    bool compiledViewerRegistered() override;
    void openCompiled(const QString &file) override;
    bool openWithDesktop(const QString &file) override;

    // The window, once a page was shown and while it is there.
    HelpWindow *window() const;

private:
    // Whether the desktop has a program for the type, as xdg-mime tells it.
    static bool desktopHandles(const QString &mimeType);

    QPointer<HelpWindow> m_window;
};
