/*
 * Stands in for the help window in tests. Construction registers the object through setHelpViewer
 * and destruction clears it. Each request is appended to a public list for the test to inspect.
 */
#include "RecordingHelpViewer.h"

#include "TestSupport.h"

RecordingHelpViewer::RecordingHelpViewer(bool compiledViewer)
    : m_compiledViewer(compiledViewer)
{
    setHelpViewer(this);
}

RecordingHelpViewer::~RecordingHelpViewer()
{
    setHelpViewer(nullptr);
}

void RecordingHelpViewer::showPage(const QUrl &page)
{
    pages.append(page);
}

bool RecordingHelpViewer::compiledViewerRegistered()
{
    return m_compiledViewer;
}

void RecordingHelpViewer::openCompiled(const QString &file)
{
    compiled.append(file);
}

bool RecordingHelpViewer::openWithDesktop(const QString &file)
{
    opened.append(file);
    return desktopOpens;
}

QUrl RecordingHelpViewer::fixturePage(const QString &relative)
{
    // Only the part before "#" names the fixture file: "help/en/ch01.html#topic1" gives the file
    // help/en/ch01.html under the fixtures, with the fragment "topic1".
    QUrl url = QUrl::fromLocalFile(TestSupport::fixture(QStringLiteral("help/") + relative.section(QLatin1Char('#'), 0, 0)));
    if (relative.contains(QLatin1Char('#')))
        url.setFragment(relative.section(QLatin1Char('#'), 1));
    return url;
}
