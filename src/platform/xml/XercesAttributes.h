#pragma once

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/XercesSupport.h"

#include <xercesc/sax2/Attributes.hpp>

// The parser's attributes of one start tag, read in place.
class XercesAttributes final : public SaxAttributes
{
public:
    explicit XercesAttributes(const XERCES_CPP_NAMESPACE::Attributes &attributes)
        : m_attributes(attributes)
    {
    }

private:
    int count() const override { return int(m_attributes.getLength()); }
    QStringView uriAt(int index) const override { return XercesSupport::view(m_attributes.getURI(index)); }
    QStringView localNameAt(int index) const override { return XercesSupport::view(m_attributes.getLocalName(index)); }
    QStringView qNameAt(int index) const override { return XercesSupport::view(m_attributes.getQName(index)); }
    QStringView valueAt(int index) const override { return XercesSupport::view(m_attributes.getValue(index)); }

    const XERCES_CPP_NAMESPACE::Attributes &m_attributes;
};
