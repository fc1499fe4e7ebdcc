/*
 * Lays a picture label before a text label that takes the spare width; the picture label stays
 * hidden until a non-null icon is set.
 */
#include "platform/ui/StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
    , m_pictureLabel(new QLabel(this))
    , m_textLabel(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(m_pictureLabel);
    layout->addWidget(m_textLabel, 1);
    m_pictureLabel->hide();
}

QString StatusPanel::Text() const
{
    return m_textLabel->text();
}

void StatusPanel::setText(const QString &text)
{
    m_textLabel->setText(text);
}

void StatusPanel::setPicture(const QIcon &picture)
{
    m_picture = picture;
    // The icon is drawn at 16 by 16 pixels; a null icon clears the label and hides it.
    m_pictureLabel->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(16, 16));
    m_pictureLabel->setVisible(!picture.isNull());
}
