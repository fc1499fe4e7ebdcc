/*
 * Streams a chapter file and echoes it, except for replaced topics and retitled titles. A matched
 * topic is written whole and its subtree is swallowed. Each element to retitle is pushed with its
 * depth, so that only its direct title child in the language is swapped.
 */
#include "store/TopicBatchFilter.h"

#include "platform/xml/SaxAttributes.h"

namespace {

const QString Topic = QStringLiteral("topic");

} // namespace

TopicBatchFilter::TopicBatchFilter(const QHash<QString, QString> &topics)
    : m_topics(topics)
{
}

void TopicBatchFilter::Titles(const QString &language, const QHash<QString, QString> &titles)
{
    m_language = language;
    m_titles = titles;
}

void TopicBatchFilter::startElement(const QString &, const QString &localName, const QString &,
                                    const SaxAttributes &attributes)
{
    // m_skipDepth counts the open "topic" elements inside a replaced one. For a topic nested in
    // it, the count goes 1 to 2 on its start and back to 1 on its end.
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
    if (!m_titles.isEmpty())
        findTitle(localName, attributes);
    ++m_depth;
}

void TopicBatchFilter::findTitle(const QString &localName, const SaxAttributes &attributes)
{
    // The owner opened at depth d and was pushed before m_depth rose to d+1. A direct child title
    // therefore sees m_depth-1 == d.
    if (!m_owners.empty() && m_owners.back().depth == m_depth - 1 && localName == QLatin1String("title")
        && attributes.value(u"lang") == m_language) {
        write(m_owners.back().title);
        m_inTitle = true;
        return;
    }
    // Only the root "chapter" counts as the chapter, and it is keyed by "".
    const bool chapter = m_depth == 0 && localName == QLatin1String("chapter");
    if (!chapter && localName != QLatin1String("subchapter"))
        return;
    const auto found = m_titles.constFind(chapter ? QString() : attributes.value(u"id").toString());
    if (found == m_titles.cend())
        return;
    m_owners.push_back({m_depth, *found});
    m_changed = true;
}

void TopicBatchFilter::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_skipDepth > 0) {
        m_skipDepth -= localName == Topic;
        return;
    }
    m_inTitle = false;
    echoEndTag(localName);
    --m_depth;
    // The owner is popped once its own end tag brings the depth back to where it opened.
    if (!m_owners.empty() && m_owners.back().depth == m_depth)
        m_owners.pop_back();
}

void TopicBatchFilter::characters(QStringView chars)
{
    if (m_skipDepth == 0 && !m_inTitle)
        echoText(chars);
}
