#pragma once

#include <QStringList>
#include <QWidget>

class QPrinter;
class QWebEnginePage;
class QWebEngineView;
class ReportPages;

// A view of report pages: it shows only the local page files it is given.
// It runs no script, fetches nothing (no network, no other file), follows no
// link and opens no window; only Navigate moves it from page to page.
// In a dialog it shows the report engine the dialog's owner window keeps
// (ReportPages), which it lets go, emptied, when it goes. The view shows
// nothing until the first page it was sent to is in place.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    // The only files the view may show.
    void setPages(const QStringList &files);
    // Shows one of the pages; any other file is not shown.
    void Navigate(const QString &file);
    // The print preview of the shown page, with the default options.
    void PrintPreview();
    // Prints the shown page after the print dialog.
    void Print();
    QWebEnginePage *page() const;
    // The page file in the view; "" before the first is in place.
    QString shownFile() const;

signals:
    // The page Navigate sent the view to last is in the view.
    void pageShown();

private:
    // Renders the shown page on printer and returns when it is done; user
    // input is held meanwhile.
    void printOn(QPrinter *printer);

    ReportPages &m_pages;
    QWebEngineView *m_view;
};
