#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Catches the addresses of a scheme the program hands to the desktop, while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QString &scheme = QStringLiteral("https"));
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url);

private:
    QString m_scheme;
};
