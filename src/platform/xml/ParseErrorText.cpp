#include "platform/xml/ParseErrorText.h"

QString describeParseError(const XmlParseError &error, const QString &name)
{
    // A line of zero or less means no position: the reason alone.
    if (error.line <= 0)
        return error.reason;
    return QStringLiteral("\"%1\", line %2, column %3: %4").arg(name).arg(error.line).arg(error.linepos).arg(error.reason);
}
