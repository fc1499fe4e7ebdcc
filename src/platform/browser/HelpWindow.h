#pragma once

#include <QPointer>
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
    // beside it, and stays on its own when the dialog goes. It belongs to
    // the dialog's window only, never as its child widget: a web view among
    // a window's widgets turns the window to composing its picture, which a
    // plain dialog then no longer repaints where it is uncovered.
    void setOwner(QWidget *owner);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The content frame was sent to the page asked for last.
    void pageShown(const QUrl &page);

private:
    // Makes the window system's window belong to the owner's, so a modal
    // owner lets the user's input through to it.
    void tieToOwner();
    void loaded(bool ok);
    void openInContentFrame(const QUrl &page);

    QWebEngineView *m_view;
    QPointer<QWidget> m_owner;
    // The page for the content frame once the frameset has loaded.
    QUrl m_pending;
    bool m_loading = false;
};
