/*
 * Broadcasts one parse's events to a list of content handlers in list order, and the lexical
 * events to those of them that are lexical handlers too. The constructor sorts the handlers once
 * with dynamic_cast, so the lexical list is fixed at construction. The wants queries merge the
 * handlers' answers. Text and elements are wanted if any handler wants them. A sought element is
 * reported only when all handlers seek the same one, since the adapter then hides other elements
 * from every handler.
 */
#include "platform/xml/SaxFanOut.h"

#include <algorithm>

SaxFanOut::SaxFanOut(const QList<SaxContentHandler *> &handlers)
    : m_content(handlers)
{
    // A handler that is also a SaxLexicalHandler appears in both lists and gets both kinds of
    // event.
    for (SaxContentHandler *handler : handlers)
        if (auto *lexical = dynamic_cast<SaxLexicalHandler *>(handler))
            m_lexical << lexical;
}

void SaxFanOut::startDocument()
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->startDocument();
}

void SaxFanOut::endDocument()
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->endDocument();
}

void SaxFanOut::startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                             const SaxAttributes &attributes)
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->startElement(namespaceURI, localName, qName, attributes);
}

void SaxFanOut::endElement(const QString &namespaceURI, const QString &localName, const QString &qName)
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->endElement(namespaceURI, localName, qName);
}

void SaxFanOut::characters(QStringView chars)
{
    // Text is gathered when at least one handler wants it. Each handler is still asked, so a
    // handler that does not want text never receives it.
    for (SaxContentHandler *handler : std::as_const(m_content))
        if (handler->wantsText())
            handler->characters(chars);
}

bool SaxFanOut::wantsText() const
{
    return std::any_of(m_content.cbegin(), m_content.cend(), [](const SaxContentHandler *handler) { return handler->wantsText(); });
}

// The adapter passes over an element's content only when this answers false, so one handler that
// wants elements makes every handler receive them.
bool SaxFanOut::wantsElements() const
{
    return std::any_of(m_content.cbegin(), m_content.cend(),
                       [](const SaxContentHandler *handler) { return handler->wantsElements(); });
}

// Handlers seeking "chapter" and "chapter" give "chapter". "chapter" and an empty view give an
// empty view, meaning no filter. With no handlers, all_of is true over nothing and the answer is
// the empty view.
QStringView SaxFanOut::soughtElement() const
{
    const QStringView sought = m_content.isEmpty() ? QStringView() : m_content.first()->soughtElement();
    const bool everyHandler = std::all_of(m_content.cbegin(), m_content.cend(), [sought](const SaxContentHandler *handler) {
        return handler->soughtElement() == sought;
    });
    return everyHandler ? sought : QStringView();
}

void SaxFanOut::ignorableWhitespace(QStringView chars)
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->ignorableWhitespace(chars);
}

void SaxFanOut::processingInstruction(const QString &target, const QString &data)
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->processingInstruction(target, data);
}

void SaxFanOut::skippedEntity(const QString &name)
{
    for (SaxContentHandler *handler : std::as_const(m_content))
        handler->skippedEntity(name);
}

void SaxFanOut::startDTD(const QString &name, const QString &publicId, const QString &systemId)
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->startDTD(name, publicId, systemId);
}

void SaxFanOut::endDTD()
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->endDTD();
}

void SaxFanOut::startEntity(const QString &name)
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->startEntity(name);
}

void SaxFanOut::endEntity(const QString &name)
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->endEntity(name);
}

void SaxFanOut::startCDATA()
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->startCDATA();
}

void SaxFanOut::endCDATA()
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->endCDATA();
}

void SaxFanOut::comment(QStringView chars)
{
    for (SaxLexicalHandler *handler : std::as_const(m_lexical))
        handler->comment(chars);
}
