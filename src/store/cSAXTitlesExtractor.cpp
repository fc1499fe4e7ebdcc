/*
 * Copies the title children of one matched element into m_titles as a SAX parse runs. m_level
 * counts the open elements of the match, and m_echoing says whether start tags, end tags and text
 * are copied. The match's own tags are never copied.
 */
#include "store/cSAXTitlesExtractor.h"

#include "platform/xml/XmlEcho.h"
#include "store/cSAXErrorHandler.h"

bool cSAXTitlesExtractor::Parse(const QString &file)
{
    return cSAXErrorHandler::parse(file, *this);
}

void cSAXTitlesExtractor::startElement(const QString &, const QString &localName, const QString &,
                                       const SaxAttributes &attributes)
{
    if (m_level > 0) {
        // Only a title right under the match echoes; any other element ends it.
        m_echoing = m_level == 1 && localName == QLatin1String("title");
        ++m_level;
    } else if (m_match.matches(localName, attributes)) {
        m_level = 1;
    }
    if (m_echoing)
        XmlEcho::appendStartTag(m_titles, localName, attributes);
}

void cSAXTitlesExtractor::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_level == 0)
        return;
    // Example: in <chapter><title>A</title><topic/></chapter> the title's end tag leaves m_level
    // at 1 with echoing still on. Text after it is therefore kept until <topic> turns echoing off
    // at level 1.
    if (--m_level == 0) {
        m_echoing = false;
        return;
    }
    if (m_echoing)
        XmlEcho::appendEndTag(m_titles, localName);
}

void cSAXTitlesExtractor::characters(QStringView chars)
{
    if (m_echoing)
        XmlEcho::appendText(m_titles, chars);
}
