#include "store/cSAXErrorHandler.h"

#include "platform/dialogs/Dialogs.h"

void cSAXErrorHandler::fatalError(const SaxLocator &locator, const QString &message, int errorCode)
{
    const QString text = QStringLiteral("The SAX parser error!\r\n\r\nError %1 on line %2 column %3\r\n\r\n%4")
                             .arg(errorCode)
                             .arg(locator.lineNumber)
                             .arg(locator.columnNumber)
                             .arg(message);
    dialogs().msgBox(text, Dialogs::OKOnly | Dialogs::Critical, QStringLiteral("SAX parser error"));
}
