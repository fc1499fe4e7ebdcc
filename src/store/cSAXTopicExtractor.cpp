/*
 * Cuts the elements named m_name whose ids TopicIDs registered into Cut records during one SAX
 * pass. startElement picks the record and starts echoing, and each direct child gets its span in
 * the text. endElement closes the record, taking file offsets from the reader that Parse sets up.
 */
#include "store/cSAXTopicExtractor.h"

#include "platform/xml/SaxReader.h"
#include "platform/xml/XmlEcho.h"
#include "store/cSAXErrorHandler.h"

void cSAXTopicExtractor::TopicIDs(const QStringList &ids)
{
    // ids.value(0) leaves m_first empty for an empty list, and a repeated id keeps one record.
    m_first = ids.value(0);
    m_outputs.clear();
    for (const QString &id : ids)
        m_outputs.insert(id, Cut());
}

bool cSAXTopicExtractor::Parse(const QString &chapterFile)
{
    return Parse([&chapterFile](SaxReader &reader) { return reader.parseURL(chapterFile); });
}

bool cSAXTopicExtractor::Parse(const QString &chapterFile, const QByteArray &bytes)
{
    return Parse([&](SaxReader &reader) { return reader.parseBytes(bytes, chapterFile); });
}

bool cSAXTopicExtractor::Parse(const std::function<bool(SaxReader &)> &parse)
{
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(this);
    reader.setLexicalHandler(this);
    reader.setErrorHandler(&errors);
    reader.setDocumentOffsets(true);
    // offset() reads positions through m_reader only while the parse runs; afterwards it answers
    // -1.
    m_reader = &reader;
    const bool parsed = parse(reader);
    m_reader = nullptr;
    return parsed;
}

qint64 cSAXTopicExtractor::offset() const
{
    return m_reader ? m_reader->documentOffset() : -1;
}

void cSAXTopicExtractor::startElement(const QString &, const QString &localName, const QString &,
                                      const SaxAttributes &attributes)
{
    if (!m_output && localName == m_name) {
        // An element without "id" looks up the empty string, so TopicID("") finds it. While
        // m_output is set, nested elements of the same name are not looked up.
        const auto found = m_outputs.find(attributes.value(QStringLiteral("id")).toString());
        if (found != m_outputs.end()) {
            // The pointer into the hash stays valid because nothing is inserted into m_outputs
            // during the parse.
            m_output = &*found;
            m_level = 0;
            m_output->startTagEnd = offset();
        }
    }
    if (!m_output)
        return;
    // Level 1 means only the cut element is open, so only its direct children are recorded. from
    // is taken before the child's start tag is echoed, so it points at its '<'.
    if (m_level == 1)
        m_output->children.append({localName, attributes.value(QStringLiteral("lang")).toString(), m_output->text.size(), 0});
    ++m_level;
    XmlEcho::appendStartTag(m_output->text, localName, attributes);
}

void cSAXTopicExtractor::endElement(const QString &, const QString &localName, const QString &)
{
    if (!m_output)
        return;
    XmlEcho::appendEndTag(m_output->text, localName);
    // Back at level 1 a direct child has closed; to is set after its end tag was echoed, so it
    // lies just past that tag.
    if (--m_level == 1)
        m_output->children.last().to = m_output->text.size();
    else if (m_level == 0) {
        m_output->end = offset();
        m_output = nullptr;
    }
}

void cSAXTopicExtractor::characters(QStringView chars)
{
    if (m_output)
        XmlEcho::appendText(m_output->text, chars);
}
