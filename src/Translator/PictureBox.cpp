/*
 * Shows either a loaded image or lines telling that it is missing. paintEvent draws the image at
 * the top left when there is one and the lines otherwise.
 */
#include "Translator/PictureBox.h"

#include <QImageReader>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void PictureBox::PrintMissing(const QString &file)
{
    // The file name gets a leading backslash; the lines are drawn only while no picture is held.
    m_lines = {QStringLiteral("Image"), QString(), QLatin1Char('\\') + file, QString(), QStringLiteral("is missing!")};
    update();
}

bool PictureBox::LoadPicture(const QString &path)
{
    return SetPicture(QImageReader(path).read());
}

bool PictureBox::SetPicture(const QImage &picture)
{
    // A failed read gives a null image, so the earlier picture, or the missing lines, stay.
    if (picture.isNull())
        return false;
    m_picture = picture;
    update();
    return true;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (HasPicture()) {
        painter.drawImage(0, 0, m_picture);
        return;
    }
    const int lineHeight = fontMetrics().lineSpacing();
    // Lines start 2 pixels in from the top left, one line spacing apart, the first baseline one
    // ascent down.
    for (int line = 0; line < m_lines.size(); ++line)
        painter.drawText(2, 2 + fontMetrics().ascent() + line * lineHeight, m_lines.at(line));
}
