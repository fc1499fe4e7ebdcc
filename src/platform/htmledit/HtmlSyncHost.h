#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What the mirror sync needs of the editing control. Tests put a stand-in in
// its place.
class HtmlSyncHost
{
public:
    virtual ~HtmlSyncHost() = default;
    // Calls the page function and waits for its reply, the page's input held;
    // throws HtmlPageError when the page does not answer, HtmlDomError when
    // it refuses.
    virtual QJsonObject invoke(const QString &function, const QJsonArray &arguments) = 0;
    // A display-changed pass is under way.
    virtual bool passRunning() const = 0;
    // The pass's pull was taken, answered or not.
    virtual void passPullTaken() = 0;
    // The save's mark was taken: what waited for it may go on.
    virtual void markTaken() = 0;
};
