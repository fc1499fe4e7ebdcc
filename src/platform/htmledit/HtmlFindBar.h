#pragma once

#include <QWidget>

class QLineEdit;

// The editing control's find bar: asks for the next match of its text,
// forwards with Enter, backwards with Shift+Enter; Escape closes it.
class HtmlFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlFindBar(QWidget *parent);

    void open();
    void close();
    void find(bool backward);
    QLineEdit *textBox() const { return m_text; }

signals:
    void findRequested(const QString &text, bool backward);
    // The bar closes while it holds the focus.
    void focusLeaving();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_text;
};
