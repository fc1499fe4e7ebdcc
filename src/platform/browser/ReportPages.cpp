#include "platform/browser/ReportPages.h"

#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>

namespace {

const QUrl Empty(QStringLiteral("about:blank"));

bool isPage(const QStringList &pages, const QUrl &url)
{
    return url.isLocalFile() && pages.contains(QDir::cleanPath(url.toLocalFile()));
}

// Every request of the profile: a page file or nothing.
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

// Goes only where show() or clear() sends it: no link, form, reload or
// redirect, no window.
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
        return type == NavigationTypeTyped && isMainFrame && (url == Empty || isPage(m_pages, url));
    }

    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    const QStringList &m_pages;
};

} // namespace

ReportPages &ReportPages::keptBy(QWidget *window, QObject *holder)
{
    if (!window)
        return *new ReportPages(holder);
    auto *kept = window->findChild<ReportPages *>(QString(), Qt::FindDirectChildrenOnly);
    return kept ? *kept : *new ReportPages(window);
}

ReportPages::ReportPages(QObject *parent)
    : QObject(parent)
    , m_profile(new QWebEngineProfile(this))
    , m_page(new ReportPage(m_files, m_profile, this))
{
    m_profile->setUrlRequestInterceptor(new PageGuard(m_files, m_profile));
    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

// The page goes before its profile.
ReportPages::~ReportPages()
{
    delete m_page;
}

void ReportPages::setFiles(const QStringList &files)
{
    m_files.clear();
    for (const QString &file : files)
        m_files << QDir::cleanPath(file);
}

void ReportPages::show(const QString &file)
{
    m_page->load(QUrl::fromLocalFile(file));
}

void ReportPages::clear()
{
    m_files.clear();
    const QUrl shown = m_page->requestedUrl();
    if (!shown.isEmpty() && shown != Empty)
        m_page->load(Empty);
}
