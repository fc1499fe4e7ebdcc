#pragma once

#include <QObject>
#include <QStringList>

class QWebEnginePage;
class QWebEngineProfile;
class QWidget;

// The engine behind report views: an off-the-record profile (nothing kept
// on disk) and one page that shows only the page files it is given. The
// page runs no script, fetches nothing else (no network, no other file),
// follows no link and opens no window; only show() moves it.
//
// The window that opens report dialogs keeps one for all of them, so that
// every report after the first finds the engine and its render process
// started instead of starting them again. Once the page holds a page
// file's document, the next file is put in its place by a script of our
// own instead of loaded: a navigation costs many times more.
class ReportPages : public QObject
{
    Q_OBJECT

public:
    // The one window keeps, made at first use; without a window, a new one
    // that goes with holder.
    static ReportPages &keptBy(QWidget *window, QObject *holder);
    ~ReportPages() override;

    // The only files the page may show.
    void setFiles(const QStringList &files);
    // Shows one of the files; any other file is not shown.
    void show(const QString &file);
    // The file the page's document holds; "" while empty.
    QString shownFile() const { return m_empty ? QString() : m_shown; }
    // What the page showed is let go: it may show no file and its document
    // is emptied, so the next view never shows an earlier report. A load
    // still in flight is replaced by the empty page instead.
    void clear();
    // Nothing shown since the page was made or emptied.
    bool isEmpty() const { return m_empty; }
    QWebEnginePage *page() const { return m_page; }

signals:
    // The page has been emptied after clear().
    void emptied();
    // The page's document holds the file show() was given last.
    void shown();

private:
    explicit ReportPages(QObject *parent);

    void emptiedBy(int clearing);
    void shownBy(int showing, const QString &file);
    // Puts the file's document in place of the one the page holds, or
    // loads it when that fails; false when the file could not be read.
    bool putInPlace(const QString &file);
    void load(const QString &file);

    QStringList m_files;
    QString m_shown;
    bool m_empty = true;
    bool m_loading = false;
    // Counts the calls of show() and clear(), so that the end of an
    // emptying that a later show() overtook is not taken for empty.
    int m_turn = 0;
    int m_clearing = 0;
    QWebEngineProfile *m_profile;
    QWebEnginePage *m_page;
};
