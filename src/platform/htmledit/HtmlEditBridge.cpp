/*
 * Relays each call the page script makes over the web channel as a Qt signal, adding nothing but
 * the number conversion below.
 */
#include "platform/htmledit/HtmlEditBridge.h"

void HtmlEditBridge::pageChanged(double version, double selectionVersion, const QString &offer)
{
    // JavaScript numbers arrive as doubles; the page's counters are cut to whole qint64 stamps
    // here.
    emit changed(qint64(version), qint64(selectionVersion), offer);
}

void HtmlEditBridge::pasteRequested()
{
    emit paste();
}

void HtmlEditBridge::cutRequested()
{
    emit cut();
}

void HtmlEditBridge::dropRequested(const QString &text, const QString &html, const QString &dragged)
{
    emit drop(text, html, dragged);
}
