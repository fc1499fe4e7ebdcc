#pragma once

#include "platform/xml/XmlParseError.h"

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

class SaxErrorHandler;
class SaxEventAdapter;
struct SaxLocator;

// The SAX2 parser as every streamed read sets it up (namespaces on, no
// validation, no external document type, entity expansion limited, entities
// only through the given resolver). It passes errors to our handler with
// their codes and keeps the first fatal one. An error that follows an
// expanded entity left unbalanced, or that comes while one is not ended, is
// reported where that entity's own file goes wrong.
class SaxParser : public XERCES_CPP_NAMESPACE::SAX2XMLReaderImpl
{
public:
    SaxParser(SaxEventAdapter &events, XERCES_CPP_NAMESPACE::XMLEntityResolver &resolver, SaxErrorHandler *errors);

    const XmlParseError &fatal() const { return m_fatal; }
    // A fatal error raised outside the parser (a refused entity).
    void reportFatal(const SaxLocator &locator, const QString &message, int code);

    void error(const unsigned int errCode, const XMLCh *const msgDomain,
               const XERCES_CPP_NAMESPACE::XMLErrorReporter::ErrTypes errType, const XMLCh *const errorText,
               const XMLCh *const systemId, const XMLCh *const publicId, const XMLFileLoc lineNum,
               const XMLFileLoc colNum) override;

private:
    SaxEventAdapter &m_events;
    SaxErrorHandler *m_errors;
    XERCES_CPP_NAMESPACE::SecurityManager m_security;
    // Only installed so that the parser reports errors to error() at all.
    XERCES_CPP_NAMESPACE::HandlerBase m_reportingOn;
    XmlParseError m_fatal;
};
