#include "platform/browser/QtHelpViewer.h"

#include "platform/browser/HelpWindow.h"
#include "platform/sys/ExternalProcess.h"

#include <QApplication>
#include <QDesktopServices>
#include <QStandardPaths>

namespace {

const QString CompiledHelpType = QStringLiteral("application/vnd.ms-htmlhelp");

} // namespace

QtHelpViewer::~QtHelpViewer()
{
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
    m_window->setOwner(QApplication::activeModalWidget());
    m_window->showPage(page);
}

// The desktop's association of the compiled help type, as xdg-mime tells it.
bool QtHelpViewer::compiledViewerRegistered()
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    const ExternalProcess::Result result =
        ExternalProcess::run(query, {QStringLiteral("query"), QStringLiteral("default"), CompiledHelpType});
    return result.started && result.exitCode == 0 && !result.output.trimmed().isEmpty();
}

void QtHelpViewer::openCompiled(const QString &file)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
