#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QString>

// Receives the document's content from a SaxReader. Every member does
// nothing by default, so a handler overrides only what it needs.
// characters() receives each run of consecutive text as one call: the
// reader gathers what the parser splits (buffer ends, character and
// predefined entity references) before passing it on. Predefined entities
// ("&lt;" ...) and character references arrive as plain characters.
class SaxContentHandler
{
public:
    virtual ~SaxContentHandler() = default;

    virtual void startDocument() {}
    virtual void endDocument() {}
    virtual void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                              const SaxAttributes &attributes)
    {
        Q_UNUSED(namespaceURI) Q_UNUSED(localName) Q_UNUSED(qName) Q_UNUSED(attributes)
    }
    virtual void endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
    {
        Q_UNUSED(namespaceURI) Q_UNUSED(localName) Q_UNUSED(qName)
    }
    virtual void characters(const QString &chars) { Q_UNUSED(chars) }
    virtual void ignorableWhitespace(const QString &chars) { Q_UNUSED(chars) }
    virtual void processingInstruction(const QString &target, const QString &data)
    {
        Q_UNUSED(target) Q_UNUSED(data)
    }
    // An external general entity reference in content that is not expanded
    // (SaxReader::setExternalGeneralEntities(false)).
    virtual void skippedEntity(const QString &name) { Q_UNUSED(name) }
};
