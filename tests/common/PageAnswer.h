#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QWebEnginePage;

namespace PageAnswer {

// The value of script run in page's isolated world, once the page has
// answered within limit ms; none when it has not. An answer that comes
// after the wait has given up is dropped.
std::optional<QVariant> of(QWebEnginePage &page, const QString &script, int limit);

} // namespace PageAnswer
