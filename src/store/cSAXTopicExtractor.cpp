#include "store/cSAXTopicExtractor.h"

#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlEcho.h"
#include "store/cSAXErrorHandler.h"

bool cSAXTopicExtractor::Parse(const QString &chapterFile)
{
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setLexicalHandler(this);
    reader.setErrorHandler(&errors);
    return reader.parseURL(chapterFile);
}

void cSAXTopicExtractor::startElement(const QString &, const QString &localName, const QString &,
                                      const SaxAttributes &attributes)
{
    if (!m_copying && m_match.matchesExactly(localName, attributes)) {
        m_copying = true;
        m_depth = 0;
    }
    if (!m_copying)
        return;
    XmlEcho::appendStartTag(m_output, localName, attributes);
    if (localName == m_match.name)
        ++m_depth;
}

void cSAXTopicExtractor::endElement(const QString &, const QString &localName, const QString &)
{
    if (!m_copying)
        return;
    XmlEcho::appendEndTag(m_output, localName);
    if (localName == m_match.name && --m_depth == 0)
        m_copying = false;
}

void cSAXTopicExtractor::characters(QStringView chars)
{
    if (m_copying)
        XmlEcho::appendText(m_output, chars);
}
