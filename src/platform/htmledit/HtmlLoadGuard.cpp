/*
 * Blocks each request of the page unless its URL's scheme is file, data or qrc, as the static
 * allowed tests.
 */
#include "platform/htmledit/HtmlLoadGuard.h"

#include <QUrl>

void HtmlLoadGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!allowed(info.requestUrl()))
        info.block(true);
}

bool HtmlLoadGuard::allowed(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("qrc");
}
