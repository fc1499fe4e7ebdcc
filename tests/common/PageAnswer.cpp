#include "common/PageAnswer.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace PageAnswer {

std::optional<QVariant> of(QWebEnginePage &page, const QString &script, int limit)
{
    // Shared with the callback, which may run after this call has returned.
    const auto answer = std::make_shared<std::optional<QVariant>>();
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [answer](const QVariant &value) { *answer = value; });
    (void)QTest::qWaitFor([&answer] { return answer->has_value(); }, limit);
    return *answer;
}

} // namespace PageAnswer
