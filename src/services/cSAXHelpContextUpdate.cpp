#include "services/cSAXHelpContextUpdate.h"

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/XmlEcho.h"
#include "store/mCommon.h"

namespace {

bool isOwner(QStringView name)
{
    return name == u"chapter" || name == u"subchapter" || name == u"topic";
}

} // namespace

// A file whose parse failed must not leave anything for the next one.
void cSAXHelpContextUpdate::startDocument()
{
    m_owners.clear();
    m_elements.clear();
    m_dropping = 0;
    m_title.reset();
}

void cSAXHelpContextUpdate::startElement(const QString &, const QString &localName, const QString &,
                                         const SaxAttributes &attributes)
{
    const QString parent = m_elements.isEmpty() ? QString() : m_elements.last();
    m_elements.append(localName);
    if (m_dropping || localName == QLatin1String("context")) {
        ++m_dropping;
        return;
    }
    if (isOwner(localName))
        m_owners.append({localName, std::nullopt, false});
    else if (localName == QLatin1String("title") && isOwner(parent)
             && attributes.value(u"lang") == mCommon::CurrentLanguage)
        m_title.emplace();
    else if (localName == QLatin1String("onelang") && parent == QLatin1String("topic")
             && attributes.value(u"lang") == mCommon::CurrentLanguage)
        writeRecords();
    echoStartTag(localName, attributes);
}

void cSAXHelpContextUpdate::endElement(const QString &, const QString &localName, const QString &)
{
    m_elements.removeLast();
    if (m_dropping) {
        --m_dropping;
        return;
    }
    if (m_title && localName == QLatin1String("title")) {
        // The same text the topics tree shows: the whole title, trimmed.
        const QString text = XmlEcho::trimmedText(*m_title);
        if (!text.isEmpty() && !m_owners.last().title)
            m_owners.last().title = text;
        m_title.reset();
    } else if (isOwner(localName)) {
        m_owners.removeLast();
    }
    echoEndTag(localName);
}

void cSAXHelpContextUpdate::characters(QStringView chars)
{
    if (m_dropping)
        return;
    if (m_title)
        *m_title += chars;
    echoText(chars);
}

// Once per topic, before its first current-language block.
void cSAXHelpContextUpdate::writeRecords()
{
    Owner &topic = m_owners.last();
    if (topic.recordsWritten)
        return;
    topic.recordsWritten = true;
    QStringList path;
    for (const Owner &owner : std::as_const(m_owners)) {
        if (!owner.title)
            return;
        path << *owner.title;
    }
    const QString titlePath = path.join(QLatin1Char('\\'));
    for (const cContextHelp &record : std::as_const(m_records))
        if (record.Caption() == titlePath)
            write(QStringLiteral("<context><id>") + mCommon::EscapeXml(record.ID()) + QStringLiteral("</id><name>")
                  + mCommon::EscapeXml(record.Tag()) + QStringLiteral("</name></context>"));
}
