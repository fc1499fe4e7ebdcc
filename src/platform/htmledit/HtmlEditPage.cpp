/*
 * Shows only HTML handed to loadHtml. Each call arms a one-shot flag. Exactly one main-frame
 * data-URL navigation then passes and disarms it, so links, posts and page-started loads are
 * refused.
 */
#include "platform/htmledit/HtmlEditPage.h"

#include <QWebEngineScript>

HtmlEditPage::HtmlEditPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

void HtmlEditPage::loadHtml(const QString &html, const QUrl &baseUrl)
{
    m_loadAllowed = true;
    setHtml(html, baseUrl);
}

void HtmlEditPage::runScript(const QString &script, const std::function<void(const QVariant &)> &answered)
{
    runJavaScript(script, QWebEngineScript::ApplicationWorld, answered);
}

bool HtmlEditPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    // A data URL in a subframe, or a second one, is refused too.
    const bool accepted = m_loadAllowed && isMainFrame && url.scheme() == QLatin1String("data");
    if (accepted)
        m_loadAllowed = false;
    return accepted;
}

QWebEnginePage *HtmlEditPage::createWindow(WebWindowType)
{
    return nullptr;
}
