#pragma once

#include <QFrame>

// A small box that shows one colour as its background and holds it as a
// colour value (OutputColor); a click on it is reported, the choosing of a
// new colour is left to the form.
class ColorBox : public QFrame
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);

    qint32 value() const { return m_value; }
    void setValue(qint32 value);

signals:
    void clicked();
    void valueChanged(qint32 value);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showValue();

    qint32 m_value = 0;
};
