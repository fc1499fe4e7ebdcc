/*
 * Gathers rewritten text in m_held and hands it to the Utf16Writer once at least Piece characters
 * wait. endDocument flushes the rest. OutputFile must come before each parse.
 */
#include "store/cSAXChapterFilter.h"

#include "platform/fs/Utf16Writer.h"
#include "platform/xml/XmlEcho.h"

void cSAXChapterFilter::OutputFile(Utf16Writer &output)
{
    m_output = &output;
    m_held.clear();
}

void cSAXChapterFilter::endDocument()
{
    passOn(true);
}

void cSAXChapterFilter::write(QStringView text)
{
    m_held.append(text);
    passOn(false);
}

void cSAXChapterFilter::echoStartTag(const QString &localName, const SaxAttributes &attributes)
{
    XmlEcho::appendStartTag(m_held, localName, attributes);
    passOn(false);
}

void cSAXChapterFilter::echoEndTag(const QString &localName)
{
    XmlEcho::appendEndTag(m_held, localName);
    passOn(false);
}

void cSAXChapterFilter::echoText(QStringView run)
{
    XmlEcho::appendText(m_held, run);
    passOn(false);
}

void cSAXChapterFilter::passOn(bool all)
{
    // Before endDocument, text shorter than Piece waits for more.
    if (m_held.isEmpty() || (!all && m_held.size() < Piece))
        return;
    m_output->write(m_held);
    m_held.resize(0); // keeps the capacity for the next piece
}
