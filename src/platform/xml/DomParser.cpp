#include "platform/xml/DomParser.h"

#include "platform/xml/XercesSupport.h"

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;

DomParser::DomParser(bool validate)
{
    setValidationScheme(validate ? Val_Auto : Val_Never);
    setValidationConstraintFatal(true);
    setExitOnFirstFatalError(true);
    setDoNamespaces(true);
    setDoSchema(false);
    setLoadExternalDTD(false);
    setCreateEntityReferenceNodes(true);
    setCreateCommentNodes(true);
    setIncludeIgnorableWhitespace(true);
    setDisableDefaultEntityResolution(true);
    m_security.setEntityExpansionLimit(XercesSupport::kEntityExpansionLimit);
    setSecurityManager(&m_security);
    setErrorHandler(&m_reportingOn);
}

void DomParser::error(const unsigned int errCode, const XMLCh *const msgDomain, const XMLErrorReporter::ErrTypes errType,
                      const XMLCh *const errorText, const XMLCh *const systemId, const XMLCh *const, const XMLFileLoc lineNum,
                      const XMLFileLoc colNum)
{
    if (errType == XMLErrorReporter::ErrType_Warning || m_firstError.failed())
        return;
    m_firstError.errorCode = XercesSupport::errorCode(errCode, msgDomain);
    m_firstError.reason = toQString(errorText);
    m_firstError.line = int(lineNum);
    m_firstError.linepos = int(colNum);
    m_firstError.url = toQString(systemId);
}
