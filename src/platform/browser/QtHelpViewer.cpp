/*
 * Opens help: HTML pages go to one help window that the viewer creates on first use and tied to
 * the current modal dialog, while other files go to the desktop's opener. Before handing a file
 * over, xdg-mime is asked whether any program is registered for its type.
 */
#include "platform/browser/QtHelpViewer.h"

#include "platform/browser/HelpWindow.h"
#include "platform/sys/ExternalProcess.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace {

const QString CompiledHelpType = QStringLiteral("application/vnd.ms-htmlhelp");

} // namespace

QtHelpViewer::~QtHelpViewer()
{
    // The window is made without a parent, so the viewer deletes it itself.
    delete m_window;
}

HelpWindow *QtHelpViewer::window() const
{
    return m_window;
}

void QtHelpViewer::showPage(const QUrl &page)
{
    if (!m_window)
        m_window = new HelpWindow;
    // The owner is reset on each call: the active modal dialog, or none when no dialog is open.
    m_window->setOwner(QApplication::activeModalWidget());
    m_window->showPage(page);
}

bool QtHelpViewer::desktopHandles(const QString &mimeType)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    const ExternalProcess::Result result =
        ExternalProcess::run(query, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A handler counts only when xdg-mime started, exited with 0 and printed a non-blank default.
    return result.started && result.exitCode == 0 && !result.output.trimmed().isEmpty();
}

bool QtHelpViewer::compiledViewerRegistered()
{
    return desktopHandles(CompiledHelpType);
}

void QtHelpViewer::openCompiled(const QString &file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// Qt hands the file to the desktop's opener and hears nothing of whether a
// program took it: the desktop is asked first.
bool QtHelpViewer::openWithDesktop(const QString &file)
{
    return desktopHandles(QMimeDatabase().mimeTypeForFile(file).name())
        && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
