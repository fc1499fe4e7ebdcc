#include "platform/browser/ReportPages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWidget>

namespace {

const QUrl Empty(QStringLiteral("about:blank"));
// Empties the shown document where it is, in the world of our own scripts
// (the page's are off): much less work than loading the empty page.
const QString EmptyDocument = QStringLiteral("document.replaceChildren()");
// Puts a page file's document in place of the shown one, in the same
// world: parsed apart, so that nothing of it runs, and with the file's
// own address as the base of what it names, as if it had been loaded.
// Answers true once in place.
const QString PutInPlace = QStringLiteral(
    "{const [html, url] = %1;"
    " const page = new DOMParser().parseFromString(html, 'text/html');"
    " if (!page.querySelector('base[href]'))"
    "  page.head.prepend(Object.assign(page.createElement('base'), {href: url}));"
    " const root = document.importNode(page.documentElement, true);"
    " document.replaceChildren();"
    " document.append(root);"
    " true}");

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
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = m_page->isLoading();
        if (m_page->url() == Empty)
            emptiedBy(m_clearing);
        else if (ok && !m_loading)
            shownBy(m_turn, m_page->url().toLocalFile());
    });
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
    if (!isPage(m_files, QUrl::fromLocalFile(file)))
        return;
    ++m_turn;
    m_empty = false;
    // Only a page file's document takes another in place: the empty page
    // has no address to give what the file names.
    if (m_loading || m_page->isLoading() || !m_page->url().isLocalFile() || !putInPlace(file))
        load(file);
}

void ReportPages::load(const QString &file)
{
    m_loading = true;
    m_page->load(QUrl::fromLocalFile(file));
}

bool ReportPages::putInPlace(const QString &file)
{
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = page.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder.decode(bytes);
    if (page.error() != QFileDevice::NoError || decoder.hasError())
        return false;
    const QJsonArray arguments{html, QUrl::fromLocalFile(file).toString()};
    const QString script = PutInPlace.arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [this, showing = m_turn, file](const QVariant &inPlace) {
                              if (inPlace.toBool())
                                  shownBy(showing, file);
                              else if (showing == m_turn && !m_empty)
                                  load(file);
                          });
    return true;
}

void ReportPages::clear()
{
    m_files.clear();
    if (m_empty)
        return;
    m_clearing = ++m_turn;
    if (m_loading || m_page->isLoading()) {
        m_page->load(Empty);
        return;
    }
    m_page->runJavaScript(EmptyDocument, QWebEngineScript::ApplicationWorld,
                          [this, clearing = m_clearing](const QVariant &) { emptiedBy(clearing); });
}

void ReportPages::emptiedBy(int clearing)
{
    if (clearing != m_turn || m_empty)
        return;
    m_empty = true;
    emit emptied();
}

void ReportPages::shownBy(int showing, const QString &file)
{
    if (showing != m_turn || m_empty)
        return;
    m_shown = file;
    emit shown();
}
