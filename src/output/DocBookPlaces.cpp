/*
 * Builds the list of places as start events arrive: each book, chapter or section gets an entry (a
 * section as "topic") and its index is pushed on the open stack, which end events pop. Text goes
 * into a place's title only between the start and end of the first title that sits directly in
 * that place or in its bookinfo.
 */
#include "output/DocBookPlaces.h"

#include "platform/xml/SaxAttributes.h"

void DocBookPlaces::startElement(const QString &localName, const SaxAttributes &attributes)
{
    if (isPlace(localName)) {
        m_places.append({localName == u"section" ? QStringLiteral("topic") : localName, QString(),
                         attributes.value(u"id").toString()});
        m_open.append(m_places.size() - 1);
    } else if (localName == u"title" && m_titleOf < 0 && !m_open.isEmpty() && m_places.at(m_open.last()).title.isEmpty()
               && (isPlace(m_parents.last()) || m_parents.last() == u"bookinfo")) {
        m_titleOf = m_open.last();
        m_titleDepth = m_parents.size();
    }
    m_parents.append(localName);
}

void DocBookPlaces::endElement(const QString &localName)
{
    m_parents.removeLast();
    // The title ends when the depth falls back to where it opened, so markup nested inside it
    // keeps adding its text.
    if (m_titleOf >= 0 && m_parents.size() == m_titleDepth)
        m_titleOf = -1;
    if (isPlace(localName) && !m_open.isEmpty())
        m_open.removeLast();
}

void DocBookPlaces::characters(QStringView chars)
{
    if (m_titleOf >= 0)
        m_places[m_titleOf].title += chars;
}

QString DocBookPlaces::named(qsizetype place) const
{
    return m_places.at(place).kind + QStringLiteral(" \"") + m_places.at(place).title.simplified() + u'"';
}

bool DocBookPlaces::isPlace(const QString &name)
{
    return name == u"book" || name == u"chapter" || name == u"section";
}
