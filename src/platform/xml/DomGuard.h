#pragma once

#include "platform/xml/XercesSupport.h"
#include "platform/xml/XmlNode.h"

#include <xercesc/dom/DOMException.hpp>

// Runs a DOM call; the DOM's refusals reach our callers as XmlDomError.
template <typename Call>
auto guardDom(Call call)
{
    try {
        return call();
    } catch (const XERCES_CPP_NAMESPACE::DOMException &e) {
        throw XmlDomError(XercesSupport::toQString(e.getMessage()));
    }
}
