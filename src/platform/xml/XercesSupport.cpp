#include "platform/xml/XercesSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace XercesSupport {

void initialize()
{
    static const bool initialized = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    Q_UNUSED(initialized)
}

int errorCode(unsigned int code, const XMLCh *domain)
{
    int kind = OtherError;
    if (XMLString::equals(domain, XMLUni::fgXMLErrDomain))
        kind = SyntaxError;
    else if (XMLString::equals(domain, XMLUni::fgValidityDomain))
        kind = ValidityError;
    return -(kind + int(code));
}

} // namespace XercesSupport
