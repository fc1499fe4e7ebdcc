#pragma once

#include <QObject>

// What the page script tells the control, over the page's web channel.
class HtmlEditBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    // The page or its selection changed; the stamps are the page's counters.
    void pageChanged(double version, double selectionVersion);
    void pasteRequested();
    void dropRequested(const QString &text, const QString &html);

signals:
    void changed(qint64 version, qint64 selectionVersion);
    void paste();
    void drop(const QString &text, const QString &html);
};
