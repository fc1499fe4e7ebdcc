#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The program's help window: the framed help ("index.html" with its table
// of contents and content frame) with one page in the content frame. Links
// inside the help are followed in the window; a web link opens in the
// desktop's browser.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows page in the content frame of the framed help it belongs to;
    // that help's "index.html" shows its contents. A page with no
    // "index.html" beside it is shown alone.
    void showPage(const QUrl &page);
    QWebEngineView *view() const { return m_view; }
    // A modal dialog blocks every window but its own: the window belongs to
    // the dialog it was opened from (none: to no window), so it can be used
    // beside it, and stays on its own when the dialog goes.
    void setOwner(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The content frame was sent to the page asked for last.
    void pageShown(const QUrl &page);

private:
    void loaded(bool ok);
    void openInContentFrame(const QUrl &page);

    QWebEngineView *m_view;
    // The page for the content frame once the frameset has loaded.
    QUrl m_pending;
    bool m_loading = false;
};
