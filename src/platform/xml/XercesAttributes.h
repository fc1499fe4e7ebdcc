/*
 * Presents one start tag's Xerces attribute list as SaxAttributes without copying anything. Each
 * accessor returns a view straight into the parser's strings, and the object holds only a
 * reference to the Xerces list, so neither it nor the views it gives may outlive that list.
 */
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
    // Asked of many start tags: the parser's names are not measured first.
    int indexOfLocalName(QStringView localName) const override
    {
        // Each local name is compared in place with isNamed, which stops at the first differing
        // character; the first match wins when two attributes in different namespaces share a
        // local name, and -1 means there is none.
        const int n = count();
        for (int i = 0; i < n; ++i) {
            if (XercesSupport::isNamed(m_attributes.getLocalName(i), localName))
                return i;
        }
        return -1;
    }

    const XERCES_CPP_NAMESPACE::Attributes &m_attributes;
};
