#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets the editing control's page load local files and inline data only:
// nothing is ever fetched from a network.
class HtmlLoadGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
    static bool allowed(const QUrl &url);
};
