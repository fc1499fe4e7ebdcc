/*
 * Starts Xerces once for the process, reads once whether the processor has AVX upper register
 * state, and turns a Xerces error code and its domain into this layer's negative error codes.
 */
#include "platform/xml/XercesSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace XercesSupport {

#if defined(__x86_64__)
// Computed once during static initialization, before any parse can ask for it.
const bool hasUpperVectorState = [] {
    __builtin_cpu_init(); // may run before the runtime's own start-up
    return bool(__builtin_cpu_supports("avx")); // also asks whether the system keeps the registers
}();
#else
const bool hasUpperVectorState = false;
#endif

void initialize()
{
    // A function-local static runs Initialize on the first call only, and the language makes that
    // first run thread-safe.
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
    // Code 5 in the XML error domain gives -(1000 + 5) = -1005; the same code in an unknown domain
    // gives -3005. The kinds stay apart only while the parser's code is below 1000.
    return -(kind + int(code));
}

} // namespace XercesSupport
