#pragma once

#include "platform/help/HelpViewer.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// Stands in for the help window while it lives: records the pages and
// compiled files the program asked to show.
class RecordingHelpViewer : public HelpViewer
{
public:
    explicit RecordingHelpViewer(bool compiledViewer = false);
    ~RecordingHelpViewer() override;
    RecordingHelpViewer(const RecordingHelpViewer &) = delete;
    RecordingHelpViewer &operator=(const RecordingHelpViewer &) = delete;

    void showPage(const QUrl &page) override;
    bool compiledViewerRegistered() override;
    void openCompiled(const QString &file) override;
    // Records the file; answers desktopOpens.
    bool openWithDesktop(const QString &file) override;

    // A page of the fixture help ("help/en/ch01.html#topic1").
    static QUrl fixturePage(const QString &relative);

    QList<QUrl> pages;
    QStringList compiled;
    // Whether the desktop has a program for every file; the files it was given.
    bool desktopOpens = false;
    QStringList opened;

private:
    bool m_compiledViewer;
};
