#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Catches the web addresses the forms hand to the desktop, while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url);
};
