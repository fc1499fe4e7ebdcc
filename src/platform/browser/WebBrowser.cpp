#include "platform/browser/WebBrowser.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/sys/EventWait.h"

#include <QDir>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace {

bool isPage(const QStringList &pages, const QUrl &url)
{
    return url.isLocalFile() && pages.contains(QDir::cleanPath(url.toLocalFile()));
}

// Every request of the view's profile: a page file or nothing.
class PageGuard : public QWebEngineUrlRequestInterceptor
{
public:
    PageGuard(const QStringList &pages, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_pages(pages)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!isPage(m_pages, info.requestUrl()))
            info.block(true);
    }

private:
    const QStringList &m_pages;
};

// Goes only where Navigate sends it: no link, form, reload or redirect, no window.
class ReportPage : public QWebEnginePage
{
public:
    ReportPage(const QStringList &pages, QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_pages(pages)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return type == NavigationTypeTyped && isMainFrame && isPage(m_pages, url);
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    const QStringList &m_pages;
};

} // namespace

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
    , m_profile(new QWebEngineProfile(this)) // off the record: nothing kept on disk
    , m_page(new ReportPage(m_pages, m_profile, this))
    , m_view(new QWebEngineView(this))
{
    m_profile->setUrlRequestInterceptor(new PageGuard(m_pages, m_profile));
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// The view and the page go before their profile.
WebBrowser::~WebBrowser()
{
    delete m_view;
    delete m_page;
}

void WebBrowser::setPages(const QStringList &files)
{
    m_pages.clear();
    for (const QString &file : files)
        m_pages << QDir::cleanPath(file);
}

void WebBrowser::Navigate(const QString &file)
{
    m_page->load(QUrl::fromLocalFile(file));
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
