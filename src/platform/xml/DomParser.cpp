/*
 * Sets up a XercesDOMParser the same way for every document load and overrides two of its
 * callbacks. error() keeps only the first error that is not a warning, with its code, text and
 * position. startElement() lets the base class build the element, then records the written order
 * of its attributes through AttributeOrder. The security manager and error handler are members,
 * installed by address in the constructor.
 */
#include "platform/xml/DomParser.h"

#include "platform/xml/AttributeOrder.h"
#include "platform/xml/XercesSupport.h"

#include <QStringList>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/util/PlatformUtils.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;

DomParser::DomParser(bool validate, XMLGrammarPool *grammars)
    : XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, grammars)
{
    // The pool's grammars are used only when a pool was given.
    useCachedGrammarInParse(grammars != nullptr);
    // Val_Auto validates only documents that declare a document type.
    setValidationScheme(validate ? Val_Auto : Val_Never);
    // Validity errors are fatal and the first fatal error ends the parse, so the kept error is the
    // one that stopped it.
    setValidationConstraintFatal(true);
    setExitOnFirstFatalError(true);
    setDoNamespaces(true);
    setDoSchema(false);
    setLoadExternalDTD(false);
    setCreateEntityReferenceNodes(true);
    setCreateCommentNodes(true);
    setIncludeIgnorableWhitespace(true);
    // Without a set entity resolver, Xerces does not open referenced files by itself.
    setDisableDefaultEntityResolution(true);
    m_security.setEntityExpansionLimit(XercesSupport::kEntityExpansionLimit);
    setSecurityManager(&m_security);
    // HandlerBase ignores warnings and throws on errors, but its presence is what makes the parser
    // call error().
    setErrorHandler(&m_reportingOn);
}

void DomParser::error(const unsigned int errCode, const XMLCh *const msgDomain, const XMLErrorReporter::ErrTypes errType,
                      const XMLCh *const errorText, const XMLCh *const systemId, const XMLCh *const, const XMLFileLoc lineNum,
                      const XMLFileLoc colNum)
{
    // Warnings are ignored, and once an error is kept every later one is too.
    if (errType == XMLErrorReporter::ErrType_Warning || m_firstError.failed())
        return;
    m_firstError.errorCode = XercesSupport::errorCode(errCode, msgDomain);
    m_firstError.reason = toQString(errorText);
    m_firstError.line = int(lineNum);
    m_firstError.linepos = int(colNum);
    m_firstError.url = toQString(systemId);
}

void DomParser::startElement(const XMLElementDecl &elemDecl, const unsigned int urlId, const XMLCh *const elemPrefix,
                             const RefVectorOf<XMLAttr> &attrList, const XMLSize_t attrCount, const bool isEmpty,
                             const bool isRoot)
{
    XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
    // Fewer than two attributes have no order to keep.
    if (attrCount < 2)
        return;
    QStringList names;
    for (XMLSize_t i = 0; i < attrCount; ++i) {
        const XMLAttr *attribute = attrList.elementAt(i);
        // Attributes defaulted from the document type were not written in the file and stay out of
        // the order.
        if (attribute->getSpecified())
            names.append(toQString(attribute->getQName()));
    }
    // The element stays the current node, also when it was empty and is closed already.
    AttributeOrder::record(static_cast<DOMElement *>(getCurrentNode()), names);
}
