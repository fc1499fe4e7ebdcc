/*
 * A SAX content handler that collects the context records of a chapter file. Each context element
 * inside a topic becomes a Record holding the topic's id and the trimmed text of its id and name
 * children. Every topic id is kept, and topics with a onelang block in the current language are
 * also kept apart as places for records. read parses a file with this handler through
 * cSAXErrorHandler.
 */
#include "services/ContextRecords.h"

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/XmlEcho.h"
#include "store/cSAXErrorHandler.h"
#include "store/mCommon.h"

bool ContextRecords::Record::operator==(const Record &other) const
{
    // Names are equal without letter case, while topic and number must match exactly.
    return topic == other.topic && number == other.number && name.compare(other.name, Qt::CaseInsensitive) == 0;
}

bool ContextRecords::read(const QString &path)
{
    return cSAXErrorHandler::parse(path, *this);
}

void ContextRecords::startDocument()
{
    // Only the parse state is reset; records and topics already collected stay.
    m_topic.clear();
    m_record.reset();
    m_text.reset();
}

void ContextRecords::startElement(const QString &, const QString &localName, const QString &,
                                  const SaxAttributes &attributes)
{
    if (localName == QLatin1String("topic")) {
        m_topic = attributes.value(u"id").toString();
        m_topics.insert(m_topic);
    } else if (localName == QLatin1String("context")) {
        // The record takes the enclosing topic, which is empty outside any topic.
        m_record = Record{m_topic, {}, {}};
    } else if (m_record && (localName == QLatin1String("id") || localName == QLatin1String("name"))) {
        // Text is collected only for id and name inside a context.
        m_text.emplace();
    } else if (localName == QLatin1String("onelang") && !m_topic.isEmpty()
               && attributes.value(u"lang") == mCommon::CurrentLanguage) {
        m_places.insert(m_topic);
    }
}

void ContextRecords::endElement(const QString &, const QString &localName, const QString &)
{
    if (localName == QLatin1String("topic")) {
        m_topic.clear();
    } else if (m_record && localName == QLatin1String("context")) {
        // A context outside any topic is dropped.
        if (!m_topic.isEmpty())
            m_records.append(*m_record);
        m_record.reset();
    } else if (m_text) {
        // The text as every reader of the system trims it.
        (localName == QLatin1String("id") ? m_record->number : m_record->name) = XmlEcho::trimmedText(*m_text);
        m_text.reset();
    }
}

void ContextRecords::characters(QStringView chars)
{
    // Characters outside id or name are ignored.
    if (m_text)
        *m_text += chars;
}
