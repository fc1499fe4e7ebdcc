#include "platform/dialogs/MessageText.h"

namespace MessageText {

QString withReason(const QString &text, const QString &reason)
{
    return text + QStringLiteral("\r\n") + reason;
}

QString fileDoesNotExist(const QString &path)
{
    return withReason(QStringLiteral("File does not exist!"), path);
}

} // namespace MessageText
