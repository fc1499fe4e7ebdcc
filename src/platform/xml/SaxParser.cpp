/*
 * Sets up the Xerces SAX2 reader and turns its error callbacks into calls on our error handler,
 * with the parser's codes. All events go to one SaxEventAdapter, and entities are resolved only
 * through the given resolver. Fatal errors pass through reportFatal, whether they come from Xerces
 * through error() or from outside. reportFatal keeps only the first of them in m_fatal, for
 * SaxReader to read once the parse returns.
 */
#include "platform/xml/SaxParser.h"

#include "platform/xml/SaxErrorHandler.h"
#include "platform/xml/SaxEventAdapter.h"
#include "platform/xml/SaxReader.h"
#include "platform/xml/XercesSupport.h"

#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;

SaxParser::SaxParser(SaxEventAdapter &events, XMLEntityResolver &resolver, SaxErrorHandler *errors)
    : m_events(events)
    , m_errors(errors)
{
    setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    setFeature(XMLUni::fgSAX2CoreValidation, false);
    setFeature(XMLUni::fgXercesSchema, false);
    setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    // With default resolution off, the parser does not fetch an entity itself when the resolver
    // supplies none.
    setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    m_security.setEntityExpansionLimit(XercesSupport::kEntityExpansionLimit);
    setProperty(XMLUni::fgXercesSecurityManager, &m_security);
    setErrorHandler(&m_reportingOn);
    setXMLEntityResolver(&resolver);
    setContentHandler(&events);
    setLexicalHandler(&events);
    setDeclarationHandler(&events);
}

void SaxParser::reportFatal(const SaxLocator &at, const QString &text, int errorCode)
{
    SaxLocator locator = at;
    QString message = text;
    int code = errorCode;
    // When an expanded entity is suspect, its file is parsed again on its own. If that parse
    // fails, the error is placed where the entity's own file goes wrong, rather than where the
    // document's parse noticed it.
    const QString entityFile = m_events.suspectEntityFile();
    SaxReader entity;
    // The systemId test avoids a second parse when the error already lies in that file.
    if (!entityFile.isEmpty() && locator.systemId != entityFile && !entity.parseURL(entityFile)) {
        const XmlParseError &own = entity.lastError();
        locator = {own.line, own.linepos, own.url};
        message = own.reason;
        code = own.errorCode;
    }
    // Only the first fatal error is kept; later ones still reach the error handler.
    if (!m_fatal.failed()) {
        m_fatal.errorCode = code;
        m_fatal.reason = message;
        m_fatal.line = locator.lineNumber;
        m_fatal.linepos = locator.columnNumber;
        m_fatal.url = locator.systemId;
    }
    if (m_errors)
        m_errors->fatalError(locator, message, code);
}

void SaxParser::error(const unsigned int errCode, const XMLCh *const msgDomain, const XMLErrorReporter::ErrTypes errType,
                      const XMLCh *const errorText, const XMLCh *const systemId, const XMLCh *const, const XMLFileLoc lineNum,
                      const XMLFileLoc colNum)
{
    const SaxLocator locator{int(lineNum), int(colNum), toQString(systemId)};
    const QString message = toQString(errorText);
    const int code = XercesSupport::errorCode(errCode, msgDomain);
    // Non-fatal errors are dropped when there is no error handler, while fatal ones are still
    // kept.
    if (errType == XMLErrorReporter::ErrType_Fatal)
        reportFatal(locator, message, code);
    else if (!m_errors)
        return;
    else if (errType == XMLErrorReporter::ErrType_Error)
        m_errors->error(locator, message, code);
    else
        m_errors->ignorableWarning(locator, message, code);
}
