#include "platform/dialogs/MessageText.h"

namespace MessageText {

QString withReason(const QString &text, const QString &reason)
{
    return text + QStringLiteral("\r\n") + reason;
}

QString unchanged(const QString &text, const QString &reason)
{
    const QString paragraph = QStringLiteral("\r\n\r\n");
    return text + (reason.isEmpty() ? QString() : paragraph + reason) + paragraph
           + QStringLiteral("Nothing has been changed.");
}

QString fileDoesNotExist(const QString &path)
{
    return withReason(QStringLiteral("File does not exist!"), path);
}

} // namespace MessageText
