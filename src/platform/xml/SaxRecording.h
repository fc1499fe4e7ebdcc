#pragma once

#include "platform/xml/SaxAttributeList.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"

#include <QList>
#include <QString>

// A document's content as a parse passed it on (elements with their
// attributes, text, entity boundaries and skipped entities), kept to be
// passed on again to other handlers without parsing: a file whose bytes are
// the same is not parsed again. Set as a parse's content and lexical
// handler, it keeps each event; it wants all text.
class SaxRecording : public SaxContentHandler, public SaxLexicalHandler
{
public:
    // Passes the events kept on, in their order.
    void replay(SaxContentHandler &content, SaxLexicalHandler &lexical) const;

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    void skippedEntity(const QString &name) override;
    void startEntity(const QString &name) override;
    void endEntity(const QString &name) override;

protected:
    // Forgets what was kept, for another parse.
    void clearRecording() { m_events.clear(); }

private:
    struct Event
    {
        enum Kind { Start, End, Text, Skipped, EntityStart, EntityEnd } kind;
        QString uri;
        QString name; // the local name, the text or the entity's name
        QString qName;
        SaxAttributeList attributes;
    };

    QList<Event> m_events;
};
