#include "platform/dialogs/MessageText.h"

namespace MessageText {

QString withReason(const QString &text, const QString &reason)
{
    return text + QStringLiteral("\r\n") + reason;
}

} // namespace MessageText
