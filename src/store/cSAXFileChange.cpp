/*
 * Streams a chapter file through, acting only at the element named by CutElement and the
 * identifier. kind turns the action code into what to do there. The element handlers track its
 * depth, and m_writing drops everything inside it for Replace and Cut.
 */
#include "store/cSAXFileChange.h"

#include "platform/xml/XmlEcho.h"

cSAXFileChange::cSAXFileChange(const Codes &codes)
    : m_codes(codes)
{
}

cSAXFileChange::Kind cSAXFileChange::kind() const
{
    if (m_action == m_codes.replace)
        return Replace;
    if (m_action == m_codes.cut)
        return Cut;
    if (m_action == m_codes.insertBefore)
        return InsertBefore;
    if (m_action == m_codes.insertAfter)
        return InsertAfter;
    if (m_action == m_codes.insertLastChild)
        return InsertLastChild;
    // Any other code gives None, and the file is copied as it came.
    return None;
}

void cSAXFileChange::startElement(const QString &, const QString &localName, const QString &,
                                  const SaxAttributes &attributes)
{
    if (!m_found && kind() != None && m_match.matches(localName, attributes)) {
        m_found = true;
        m_changed = true;
        m_depth = 0;
        if (kind() == Replace || kind() == Cut)
            m_writing = false;
        if (kind() == Replace || kind() == InsertBefore)
            write(m_insert);
    }
    // The matched element makes the depth 1. Nested elements of the same name raise it, so only
    // its own end tag closes the match.
    if (m_found && localName == m_match.name)
        ++m_depth;
    if (m_writing)
        echoStartTag(localName, attributes);
}

void cSAXFileChange::endElement(const QString &, const QString &localName, const QString &)
{
    const bool closesMatch = m_found && localName == m_match.name && --m_depth == 0;
    if (closesMatch && kind() == InsertLastChild)
        write(m_insert);
    // For Replace and Cut, the matched element's end tag is dropped too, because writing resumes
    // only afterwards.
    if (m_writing)
        echoEndTag(localName);
    if (closesMatch) {
        m_found = false;
        if (kind() == InsertAfter)
            write(m_insert);
        m_writing = true;
    }
}

void cSAXFileChange::characters(QStringView chars)
{
    if (m_writing)
        echoText(chars);
}
