#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QString>
#include <QStringView>

// Receives the document's content from a SaxReader. Every member does
// nothing by default, so a handler overrides only what it needs.
//
// Names (URIs, local and qualified names, entity names) are interned once
// per parse: each distinct name is one shared QString, so comparing or
// keeping one costs no allocation. Text and attributes are views over the
// reader's buffers, valid during the call only: a handler that keeps text
// copies it (toString(), or appends it to a string of its own).
//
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
    virtual void characters(QStringView chars) { Q_UNUSED(chars) }
    // Whether characters() is to have the text read from here on; asked as
    // text arrives, so a handler answers from what the element events told
    // it. Text a handler does not want is not gathered at all.
    virtual bool wantsText() const { return true; }
    // Whether the elements inside the element open now are to be told, with
    // all they hold; asked at each start tag, so a handler answers from what
    // the element events told it. Elements passed over cost no names or
    // attributes; the open element's own text (wantsText) and end tag are told.
    virtual bool wantsElements() const { return true; }
    // The one name of the elements inside the element open now that are to
    // be told, at any depth, or empty for all of them; asked at each start
    // tag, as wantsElements is. The others cost no names or attributes, and
    // what they hold is still looked into.
    virtual QStringView soughtElement() const { return {}; }
    virtual void ignorableWhitespace(QStringView chars) { Q_UNUSED(chars) }
    virtual void processingInstruction(const QString &target, const QString &data)
    {
        Q_UNUSED(target) Q_UNUSED(data)
    }
    // An external general entity reference in content that is not expanded
    // (SaxReader::setExternalGeneralEntities(false)).
    virtual void skippedEntity(const QString &name) { Q_UNUSED(name) }
};
