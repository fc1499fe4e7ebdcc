/*
 * Streams a chapter file through the chapter filter, echoing everything except "context" elements.
 * Each of these is buffered whole in Held until its end tag, so that its name can decide whether
 * it is written or dropped. New records for a topic are written when its first "onelang" block in
 * the current language starts, before that block's start tag is echoed. m_changed tells whether
 * this parse dropped or added any record.
 */
#include "services/cSAXHelpContextUpdate.h"

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/XmlEcho.h"
#include "store/mCommon.h"

// A file whose parse failed must not leave anything for the next one.
void cSAXHelpContextUpdate::startDocument()
{
    m_changed = false;
    m_topic.clear();
    m_record.reset();
}

void cSAXHelpContextUpdate::startElement(const QString &, const QString &localName, const QString &,
                                         const SaxAttributes &attributes)
{
    // A "context" nested inside a held record opens no new one. depth counts the nesting, so the
    // record ends when depth returns to 0.
    if (!m_record && localName == QLatin1String("context"))
        m_record.emplace();
    if (m_record) {
        XmlEcho::appendStartTag(m_record->text, localName, attributes);
        ++m_record->depth;
        // Only a "name" that is a direct child of the context, at depth 2, is captured. In
        // <context><id>3</id><name>frmMain</name></context>, "frmMain" is read as the name.
        if (m_record->depth == 2 && localName == QLatin1String("name"))
            m_record->name.emplace();
        return;
    }
    if (localName == QLatin1String("topic")) {
        m_topic = attributes.value(u"id").toString();
        // Resetting the flag here lets writeRecords add a topic's records at most once.
        m_recordsWritten = false;
    } else if (localName == QLatin1String("onelang") && !m_topic.isEmpty()
               && attributes.value(u"lang") == mCommon::CurrentLanguage) {
        writeRecords();
    }
    echoStartTag(localName, attributes);
}

void cSAXHelpContextUpdate::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_record) {
        XmlEcho::appendEndTag(m_record->text, localName);
        if (m_record->name && m_record->depth == 2) {
            m_record->named = XmlEcho::trimmedText(*m_record->name);
            m_record->name.reset();
        }
        if (--m_record->depth == 0)
            endRecord();
        return;
    }
    if (localName == QLatin1String("topic"))
        m_topic.clear();
    echoEndTag(localName);
}

void cSAXHelpContextUpdate::characters(QStringView chars)
{
    if (!m_record) {
        echoText(chars);
        return;
    }
    XmlEcho::appendText(m_record->text, chars);
    if (m_record->name)
        *m_record->name += chars;
}

void cSAXHelpContextUpdate::endRecord()
{
    // A held record is written back unchanged unless the change drops its form by that name;
    // dropping it marks the file changed.
    if (m_change.isDropped(m_record->named))
        m_changed = true;
    else
        write(m_record->text);
    m_record.reset();
}

// Once per topic, before its first current-language block.
void cSAXHelpContextUpdate::writeRecords()
{
    if (m_recordsWritten)
        return;
    m_recordsWritten = true;
    // Added records are written in the change's order, each with its number and name escaped.
    for (const ContextRecords::Record &record : std::as_const(m_change.added)) {
        if (record.topic != m_topic)
            continue;
        write(QStringLiteral("<context><id>") + mCommon::EscapeXml(record.number) + QStringLiteral("</id><name>")
              + mCommon::EscapeXml(record.name) + QStringLiteral("</name></context>"));
        m_changed = true;
    }
}
