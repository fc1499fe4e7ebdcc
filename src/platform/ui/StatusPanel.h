#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// One panel of a status bar: a text with an optional picture before it.
class StatusPanel : public QWidget
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);
    // A null icon removes the picture.
    QIcon Picture() const { return m_picture; }
    void setPicture(const QIcon &picture);

private:
    QLabel *m_pictureLabel;
    QLabel *m_textLabel;
    QIcon m_picture;
};
