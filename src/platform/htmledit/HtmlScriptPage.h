#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// What the editing control's page scripts need of a page: a script run in
// the page's own script world, its value handed back later, or never when
// the page stopped. Tests put a stand-in page in its place.
class HtmlScriptPage
{
public:
    virtual ~HtmlScriptPage() = default;
    virtual void runScript(const QString &script, const std::function<void(const QVariant &)> &answered) = 0;
};
