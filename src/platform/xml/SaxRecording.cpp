/*
 * Keeps every event a parse reports, as owned copies in their order, and replays them later into
 * other handlers without parsing. The recording methods copy the parser's names, text and
 * attributes into QStrings, because the parser's views are valid only during each call. replay
 * walks the kept list once and sends each event, by its kind, to the content or to the lexical
 * handler given.
 */
#include "platform/xml/SaxRecording.h"

void SaxRecording::replay(SaxContentHandler &content, SaxLexicalHandler &lexical) const
{
    for (const Event &event : m_events) {
        switch (event.kind) {
        case Event::Start:
            content.startElement(event.uri, event.name, event.qName, event.attributes);
            break;
        case Event::End:
            content.endElement(event.uri, event.name, event.qName);
            break;
        case Event::Text:
            // Text is kept whatever any handler wants, so the target is asked at replay time; a
            // handler that does not want text gets no characters call.
            if (content.wantsText())
                content.characters(event.name);
            break;
        case Event::Skipped:
            content.skippedEntity(event.name);
            break;
        case Event::EntityStart:
            lexical.startEntity(event.name);
            break;
        case Event::EntityEnd:
            lexical.endEntity(event.name);
            break;
        }
    }
}

void SaxRecording::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                                const SaxAttributes &attributes)
{
    // The parser's views are valid during this call only.
    SaxAttributeList kept;
    for (int i = 0; i < attributes.length(); ++i)
        kept.append({attributes.uri(i).toString(), attributes.localName(i).toString(), attributes.qName(i).toString(),
                     attributes.value(i).toString()});
    // A Start event keeps the local name in name beside uri and qName; the attribute copies go
    // with it, so replay can hand them on after the parse is gone.
    m_events.append({Event::Start, namespaceURI, localName, qName, kept});
}

void SaxRecording::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    m_events.append({Event::End, namespaceURI, localName, qName, {}});
}

void SaxRecording::characters(QStringView chars)
{
    // Text is kept in the name field; uri, qName and attributes stay empty, as for every event
    // that is not a start or end tag.
    m_events.append({Event::Text, {}, chars.toString(), {}, {}});
}

void SaxRecording::skippedEntity(const QString &name)
{
    m_events.append({Event::Skipped, {}, name, {}, {}});
}

void SaxRecording::startEntity(const QString &name)
{
    m_events.append({Event::EntityStart, {}, name, {}, {}});
}

void SaxRecording::endEntity(const QString &name)
{
    m_events.append({Event::EntityEnd, {}, name, {}, {}});
}
