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
    // offer: what a pull would bring a mirror in step with the page, as a
    // reply's JSON text (empty when the page has none to offer).
    void pageChanged(double version, double selectionVersion, const QString &offer);
    void pasteRequested();
    void cutRequested();
    // dragged: "move" or "copy" for text dragged within the page, else empty.
    void dropRequested(const QString &text, const QString &html, const QString &dragged);

signals:
    void changed(qint64 version, qint64 selectionVersion, const QString &offer);
    void paste();
    void cut();
    void drop(const QString &text, const QString &html, const QString &dragged);
};
