#include "store/cSAXErrorHandler.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/xml/SaxReader.h"

#include <QFileInfo>

// Each call gets a fresh reader and error handler, so nothing carries over between files.
bool cSAXErrorHandler::parse(const QString &path, SaxContentHandler &handler)
{
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&handler);
    reader.setErrorHandler(&errors);
    return reader.parseURL(path);
}

void cSAXErrorHandler::fatalError(const SaxLocator &locator, const QString &message, int errorCode)
{
    // Streamed reads are of the project folder's own files, so the file's
    // name is its path within the project.
    const QString file = locator.systemId.isEmpty()
                             ? QString()
                             : QStringLiteral(" in \"%1\"").arg(QFileInfo(locator.systemId).fileName());
    const QString text = QStringLiteral("The SAX parser error!\r\n\r\nError %1 on line %2 column %3%4\r\n\r\n%5")
                             .arg(errorCode)
                             .arg(locator.lineNumber)
                             .arg(locator.columnNumber)
                             .arg(file, message);
    AfterLocks::msgBox(text, Dialogs::OKOnly | Dialogs::Critical, QStringLiteral("SAX parser error"));
}
