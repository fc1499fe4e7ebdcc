#include "store/TopicBatchFilter.h"

#include "platform/xml/SaxAttributes.h"

namespace {

const QString Topic = QStringLiteral("topic");

} // namespace

TopicBatchFilter::TopicBatchFilter(const QHash<QString, QString> &topics)
    : m_topics(topics)
{
}

void TopicBatchFilter::startElement(const QString &, const QString &localName, const QString &,
                                    const SaxAttributes &attributes)
{
    if (m_skipDepth == 0 && localName == Topic) {
        const auto found = m_topics.constFind(attributes.value(QStringLiteral("id")).toString());
        if (found != m_topics.cend()) {
            write(*found);
            m_changed = true;
            m_skipDepth = 1;
            return;
        }
    }
    if (m_skipDepth > 0) {
        m_skipDepth += localName == Topic;
        return;
    }
    echoStartTag(localName, attributes);
}

void TopicBatchFilter::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_skipDepth > 0) {
        m_skipDepth -= localName == Topic;
        return;
    }
    echoEndTag(localName);
}

void TopicBatchFilter::characters(QStringView chars)
{
    if (m_skipDepth == 0)
        echoText(chars);
}
