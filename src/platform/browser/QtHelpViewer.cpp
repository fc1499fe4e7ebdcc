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

// A modal dialog blocks every window but its own: the help window opened
// from one belongs to it, so it can be read and used beside the dialog.
void QtHelpViewer::showPage(const QUrl &page)
{
    QWidget *owner = QApplication::activeModalWidget();
    if (m_window && m_window->parentWidget() != owner) {
        m_window->setParent(owner, Qt::Window);
    } else if (!m_window) {
        m_window = new HelpWindow(owner);
    }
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
