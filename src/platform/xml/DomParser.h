#pragma once

#include "platform/xml/XmlParseError.h"

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/SecurityManager.hpp>

// The DOM parser as every document load sets it up: entity references kept
// as nodes, comments kept, no external document type unless validation
// needs one, entity expansion limited; the first error (syntax or, when
// validating, validity) stops the parse and is kept with its code.
class DomParser : public XERCES_CPP_NAMESPACE::XercesDOMParser
{
public:
    // With a grammar pool, a document type found there is not read again.
    explicit DomParser(bool validate, XERCES_CPP_NAMESPACE::XMLGrammarPool *grammars = nullptr);

    const XmlParseError &firstError() const { return m_firstError; }

    void error(const unsigned int errCode, const XMLCh *const msgDomain,
               const XERCES_CPP_NAMESPACE::XMLErrorReporter::ErrTypes errType, const XMLCh *const errorText,
               const XMLCh *const systemId, const XMLCh *const publicId, const XMLFileLoc lineNum,
               const XMLFileLoc colNum) override;
    // Keeps the order in which the element's attributes were written.
    void startElement(const XERCES_CPP_NAMESPACE::XMLElementDecl &elemDecl, const unsigned int urlId,
                      const XMLCh *const elemPrefix, const XERCES_CPP_NAMESPACE::RefVectorOf<XERCES_CPP_NAMESPACE::XMLAttr> &attrList,
                      const XMLSize_t attrCount, const bool isEmpty, const bool isRoot) override;

private:
    XERCES_CPP_NAMESPACE::SecurityManager m_security;
    // Only installed so that the parser reports errors to error() at all.
    XERCES_CPP_NAMESPACE::HandlerBase m_reportingOn;
    XmlParseError m_firstError;
};
