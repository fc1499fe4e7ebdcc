#include "platform/browser/HelpWindow.h"

#include "platform/dialogs/Dialogs.h"

#include <QDesktopServices>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWindow>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

const QString Contents = QStringLiteral("index.html");

// Help pages stay in the window; anything else is the desktop's to open.
class HelpPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (url.isLocalFile() || url.scheme() == QStringLiteral("data") || url.scheme() == QStringLiteral("about"))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        QDesktopServices::openUrl(url);
        return false;
    }
};

QUrl contentsOf(const QUrl &page)
{
    return QUrl::fromLocalFile(QDir(QFileInfo(page.toLocalFile()).absolutePath()).filePath(Contents));
}

// A string as a script literal.
QString scriptString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_view(new QWebEngineView(this))
{
    setWindowTitle(Dialogs::programTitle() + QStringLiteral(" Help"));
    // Closing the main window ends the program, whether help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_view->setPage(new HelpPage(m_view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(1000, 700);
    connect(m_view, &QWebEngineView::loadFinished, this, &HelpWindow::loaded);
}

void HelpWindow::showPage(const QUrl &page)
{
    const QUrl contents = contentsOf(page);
    // A page of no framed help (a book made as one page) is shown as it is.
    const bool framed = QFileInfo(contents.toLocalFile()).isFile();
    const bool inFrame = framed && page.adjusted(QUrl::RemoveFragment) != contents;
    if (inFrame && !m_loading && m_view->url() == contents) {
        openInContentFrame(page);
    } else {
        m_pending = inFrame ? page : QUrl();
        m_loading = true;
        m_view->load(framed ? contents : page);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::setOwner(QWidget *owner)
{
    if (m_owner == owner)
        return;
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = owner;
    if (owner)
        owner->installEventFilter(this);
    tieToOwner();
}

void HelpWindow::tieToOwner()
{
    if (QWindow *window = windowHandle())
        window->setTransientParent(m_owner ? m_owner->window()->windowHandle() : nullptr);
}

bool HelpWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A web view's first page makes the window system's window anew (for
    // its composition), and so may the owner's: the new one is tied again.
    if (event->type() == QEvent::WinIdChange)
        tieToOwner();
    return handled;
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::WinIdChange)
        tieToOwner();
    // The dialog is off the screen, soon gone: the window stands on its own.
    if (watched == m_owner && event->type() == QEvent::Hide)
        setOwner(nullptr);
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::loaded(bool ok)
{
    m_loading = false;
    const QUrl pending = std::exchange(m_pending, QUrl());
    if (ok && !pending.isEmpty())
        openInContentFrame(pending);
}

void HelpWindow::openInContentFrame(const QUrl &page)
{
    const QString script = QStringLiteral("window.frames['content'].location.replace(%1);")
                               .arg(scriptString(page.toString(QUrl::FullyEncoded)));
    m_view->page()->runJavaScript(script, [this, page](const QVariant &) { emit pageShown(page); });
}
