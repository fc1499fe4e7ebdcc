#pragma once

#include "platform/htmledit/HtmlScriptPage.h"

#include <QWebEnginePage>

// The editing control's page: it goes nowhere but to the text it is given.
// Links, form posts and page-initiated loads are refused, and no window opens.
class HtmlEditPage : public QWebEnginePage, public HtmlScriptPage
{
    Q_OBJECT

public:
    HtmlEditPage(QWebEngineProfile *profile, QObject *parent);

    // Loads the text as the page; the one navigation this page accepts.
    void loadHtml(const QString &html, const QUrl &baseUrl);
    // In the application's own script world, apart from the page's scripts.
    void runScript(const QString &script, const std::function<void(const QVariant &)> &answered) override;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    bool m_loadAllowed = false;
};
