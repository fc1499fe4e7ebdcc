#include "store/ElementNow.h"

#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlEcho.h"
#include "store/BookElements.h"
#include "store/cSAXErrorHandler.h"

namespace {

// Ends a parse that has read what it wanted.
struct TitlesRead
{
};

} // namespace

ElementNow::ElementNow(const QString &element, const QString &id, const QString &language)
    : m_match{element, id}
    , m_language(language)
{
}

bool ElementNow::read(const QString &chapterFile)
{
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setErrorHandler(&errors);
    return reader.parseURL(chapterFile);
}

bool ElementNow::readTitle(const QString &chapterFile)
{
    m_titleOnly = true;
    try {
        return read(chapterFile);
    } catch (const TitlesRead &) {
        return true;
    }
}

void ElementNow::startElement(const QString &, const QString &localName, const QString &,
                              const SaxAttributes &attributes)
{
    if (m_level == 0) {
        // The first match only: an element of that identifier is there once.
        if (m_found || !m_match.matchesExactly(localName, attributes))
            return;
        m_found = true;
        m_titled = false;
        m_level = 1;
        return;
    }
    // The titles come first: whatever follows them ends a read of the title.
    if (m_titleOnly && m_level == 1 && !BookElements::isElement(localName, u"title"))
        throw TitlesRead();
    ++m_level;
    if (m_level == 2 && (BookElements::isElement(localName, u"subchapter") || BookElements::isElement(localName, u"topic"))) {
        m_contents << QString();
        m_contentIds << attributes.value(u"id").toString();
        m_inChild = true;
        m_titled = false;
    }
    // A title of the match, or of the child at hand.
    const bool title = BookElements::isElement(localName, u"title") && m_level == (m_inChild ? 3 : 2);
    m_inTitle = title && !m_titled && attributes.value(u"lang") == m_language;
    m_text.clear();
}

void ElementNow::endElement(const QString &, const QString &, const QString &)
{
    if (m_level == 0)
        return;
    if (m_inTitle) {
        const QString text = XmlEcho::trimmedText(m_text);
        if (m_inChild)
            m_contents.last() = text;
        else
            m_title = text;
        m_titled = true;
        m_inTitle = false;
    }
    if (--m_level == 1)
        m_inChild = false;
    if (m_titleOnly && m_level == 0)
        throw TitlesRead();
}

void ElementNow::characters(QStringView chars)
{
    if (m_inTitle)
        m_text += chars;
}
