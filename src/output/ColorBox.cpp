/*
 * A fixed-size clickable box that shows its colour value as the background of its palette's Window
 * role, and reports clicks and value changes as signals.
 */
#include "output/ColorBox.h"

#include "output/OutputColor.h"

#include <QEvent>
#include <QMouseEvent>

ColorBox::ColorBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFixedSize(36, 20);
    setCursor(Qt::PointingHandCursor);
    // Shows the starting value 0 before any setValue.
    showValue();
}

void ColorBox::setValue(qint32 value)
{
    // An unchanged value neither repaints the box nor emits valueChanged.
    if (value == m_value)
        return;
    m_value = value;
    showValue();
    emit valueChanged(value);
}

void ColorBox::mouseReleaseEvent(QMouseEvent *event)
{
    // clicked fires only when the left button is released inside the box, so a press that is
    // dragged out of the box does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

// A system colour follows the desktop's palette.
void ColorBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && m_value < 0)
        showValue();
    QFrame::changeEvent(event);
}

void ColorBox::showValue()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, OutputColor::toQColor(m_value));
    setPalette(colours);
}
