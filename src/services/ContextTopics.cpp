#include "services/ContextTopics.h"

#include "store/BookElements.h"

std::optional<ContextTopics::Topics> ContextTopics::read(const QString &bookFile)
{
    ContextTopics handler;
    if (!BookElements::readWholeBook(bookFile, handler))
        return std::nullopt;
    return handler.m_topics;
}

void ContextTopics::startElement(const QString &, const QString &localName, const QString &,
                                 const SaxAttributes &attributes)
{
    if (localName == QLatin1String("topic")) {
        m_topic = attributes.value(u"id").toString();
    } else if (localName == QLatin1String("context")) {
        m_inContext = true;
        m_number.clear();
    } else if (m_inContext && localName == QLatin1String("id")) {
        m_inNumber = true;
    }
}

void ContextTopics::endElement(const QString &, const QString &localName, const QString &)
{
    if (localName == QLatin1String("id")) {
        m_inNumber = false;
    } else if (localName == QLatin1String("context")) {
        m_inContext = false;
        bool number = false;
        const qint32 id = m_number.trimmed().toInt(&number);
        if (number)
            m_topics.insert(id, m_topic);
    }
}

void ContextTopics::characters(QStringView chars)
{
    if (m_inNumber)
        m_number += chars;
}
