#include "services/cSAXHelpContext.h"

#include "platform/xml/XmlEcho.h"
#include "services/ContextHelpForms.h"

void cSAXHelpContext::startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &)
{
    m_element = localName;
    if (localName == QLatin1String("form"))
        m_record.emplace();
}

// A text counts only inside its element, not after it.
void cSAXHelpContext::endElement(const QString &, const QString &localName, const QString &)
{
    m_element.clear();
    if (localName != QLatin1String("form") || !m_record)
        return;
    if (!m_forms->add(*m_record))
        m_duplicates << m_record->Tag();
    m_record.reset();
}

// Only the start of a text is trimmed: "\n  Main" is read as "  Main".
void cSAXHelpContext::characters(QStringView chars)
{
    const QString text = XmlEcho::trimmedText(chars);
    if (text.isEmpty() || !m_record)
        return;
    if (m_element == QLatin1String("name"))
        m_record->setTag(text);
    else if (m_element == QLatin1String("caption"))
        m_record->setCaption(text);
    else if (m_element == QLatin1String("helpid"))
        m_record->setID(text);
}
