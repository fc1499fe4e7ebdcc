#include "store/cSAXFileChangeChapterUpdate.h"

#include "platform/xml/XmlEcho.h"
#include "store/StructureCommand.h"
#include "store/mCommon.h"

void cSAXFileChangeChapterUpdate::startElement(const QString &, const QString &localName, const QString &,
                                               const SaxAttributes &attributes)
{
    const bool retitles = m_action == RetitleSubchapter || m_action == RetitleChapter;
    if (!m_matched && retitles && m_match.matches(localName, attributes)) {
        m_matched = true;
        m_level = 0;
    }
    if (m_matched) {
        if (localName == QLatin1String("title") && m_level == 1
            && attributes.value(u"lang") == mCommon::CurrentLanguage)
            m_pending = true;
        ++m_level;
    }
    echoStartTag(localName, attributes);
}

void cSAXFileChangeChapterUpdate::endElement(const QString &, const QString &localName, const QString &)
{
    if (m_pending && localName == QLatin1String("title"))
        writeTitle(); // the title had no text
    echoEndTag(localName);
    if (m_matched && --m_level == 0)
        m_matched = false;
}

void cSAXFileChangeChapterUpdate::characters(QStringView chars)
{
    if (XmlEcho::trimmedView(chars).isEmpty())
        return;
    if (m_pending)
        writeTitle();
    else
        echoText(chars);
}

void cSAXFileChangeChapterUpdate::writeTitle()
{
    write(m_title);
    m_pending = false;
    m_changed = true;
}
