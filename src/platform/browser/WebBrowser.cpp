#include "platform/browser/WebBrowser.h"

#include "platform/browser/ReportPages.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/sys/EventWait.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The window that owns the dialog holding the view.
QWidget *ownerOf(QWidget *parent)
{
    QWidget *owner = parent ? parent->window()->parentWidget() : nullptr;
    return owner ? owner->window() : nullptr;
}

} // namespace

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
    , m_pages(ReportPages::keptBy(ownerOf(parent), this))
    , m_view(new QWebEngineView(this))
{
    m_view->setPage(m_pages.page());
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    // A kept page may still hold the last picture of an earlier report: the
    // view shows only once a page of its own is in place.
    m_view->hide();
    connect(&m_pages, &ReportPages::shown, this, [this] {
        m_view->show();
        emit pageShown();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// The view goes before the page it shows; a kept page stays with its
// owner, emptied, one of the view's own goes with it.
WebBrowser::~WebBrowser()
{
    m_pages.disconnect(this);
    delete m_view;
    if (m_pages.parent() != this)
        m_pages.clear();
}

void WebBrowser::setPages(const QStringList &files)
{
    m_pages.setFiles(files);
}

void WebBrowser::Navigate(const QString &file)
{
    m_pages.show(file);
}

QWebEnginePage *WebBrowser::page() const
{
    return m_pages.page();
}

QString WebBrowser::shownFile() const
{
    return m_pages.shownFile();
}

void WebBrowser::PrintPreview()
{
    QPrintPreviewDialog preview(this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &WebBrowser::printOn);
    dialogs().showModal(preview);
}

void WebBrowser::Print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialogs().showModal(dialog) == QDialog::Accepted)
        printOn(&printer);
}

void WebBrowser::printOn(QPrinter *printer)
{
    bool done = false;
    const QPointer<WebBrowser> alive(this);
    const QMetaObject::Connection finished =
        connect(m_view, &QWebEngineView::printFinished, this, [&done] { done = true; });
    m_view->print(printer);
    EventWait::until([&done, &alive] { return done || !alive; });
    if (alive)
        disconnect(finished);
}
