/*
 * Reads one element of a chapter file by SAX. startElement finds the first element whose name and
 * id match exactly, then tracks its depth, taking its title and the titles of the subchapters and
 * topics directly inside it, in the language or the fallback. characters gathers text only while a
 * wanted title is open, and endElement stores that text trimmed. readTitle stops the parse early
 * by throwing TitlesRead.
 */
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

ElementNow::ElementNow(const QString &element, const QString &id, const QString &language, const QString &fallback)
    : m_match{element, id}
    , m_language(language)
    , m_fallback(fallback == language ? QString() : fallback)
{
}

namespace {

// A title of blanks alone is none, as the book trees take it.
QString orFallback(const QString &title, const QString &fallback)
{
    return title.trimmed().isEmpty() && !fallback.trimmed().isEmpty() ? fallback : title;
}

} // namespace

QString ElementNow::title() const
{
    return orFallback(m_title, m_fallbackTitle);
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
    // TitlesRead, thrown from either handler, is caught here as success: the titles have been
    // read.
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
        m_fallbackTitled = false;
        m_level = 1;
        return;
    }
    // The titles come first: whatever follows them ends a read of the title.
    if (m_titleOnly && m_level == 1 && !BookElements::isElement(localName, u"title"))
        throw TitlesRead();
    ++m_level;
    // Level 2 is directly inside the match; each subchapter or topic there adds an entry to the
    // contents, filled by its title at level 3 or left empty.
    if (m_level == 2 && (BookElements::isElement(localName, u"subchapter") || BookElements::isElement(localName, u"topic"))) {
        m_contents << QString();
        m_contentIds << attributes.value(u"id").toString();
        m_inChild = true;
        m_titled = false;
        m_fallbackTitled = false;
        m_childFallback.clear();
    }
    // A title of the match, or of the child at hand.
    const bool title = BookElements::isElement(localName, u"title") && m_level == (m_inChild ? 3 : 2);
    const QStringView language = attributes.value(u"lang");
    // Only the first title of each language is taken, for the match or for the child at hand;
    // m_titled and m_fallbackTitled reset whenever a new one opens.
    m_inTitle = title && !m_titled && language == m_language;
    m_inFallback = title && !m_fallbackTitled && !m_fallback.isEmpty() && language == m_fallback;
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
    } else if (m_inFallback) {
        (m_inChild ? m_childFallback : m_fallbackTitle) = XmlEcho::trimmedText(m_text);
        m_fallbackTitled = true;
        m_inFallback = false;
    }
    // Leaving a child, back at level 1, gives an untranslated child its fallback title.
    if (--m_level == 1 && m_inChild) {
        m_contents.last() = orFallback(m_contents.last(), m_childFallback);
        m_inChild = false;
    }
    // Back at level 0 the match has closed, so a title-only read stops here as well.
    if (m_titleOnly && m_level == 0)
        throw TitlesRead();
}

void ElementNow::characters(QStringView chars)
{
    if (m_inTitle || m_inFallback)
        m_text += chars;
}
