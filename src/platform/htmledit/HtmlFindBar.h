#pragma once

#include <QWidget>

class QLineEdit;
class QWebEnginePage;

// The editing control's find bar: searches the page's text, forwards with
// Enter, backwards with Shift+Enter; Escape closes it.
class HtmlFindBar : public QWidget
{
    Q_OBJECT

public:
    HtmlFindBar(QWebEnginePage *page, QWidget *parent);

    void open();
    void close();
    void find(bool backward);
    QLineEdit *textBox() const { return m_text; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWebEnginePage *m_page;
    QLineEdit *m_text;
};
