#include "store/cSAXFileChangeChapterUpdate.h"

#include "store/StructureCommand.h"

void cSAXFileChangeChapterUpdate::startElement(const QString &, const QString &localName, const QString &,
                                               const SaxAttributes &attributes)
{
    const bool retitles = m_action == RetitleSubchapter || m_action == RetitleChapter;
    if (!m_matched && retitles && m_match.matches(localName, attributes)) {
        m_matched = true;
        m_level = 0;
    }
    if (m_matched) {
        if (localName == QLatin1String("title") && m_level == 1 && attributes.value(u"lang") == m_lang)
            m_inTitle = true;
        ++m_level;
    }
    echoStartTag(localName, attributes);
}

void cSAXFileChangeChapterUpdate::endElement(const QString &, const QString &localName, const QString &)
{
    // The new text stands for all the title held, written once at its end.
    if (m_inTitle && m_level == 2) {
        write(m_title);
        m_inTitle = false;
        m_changed = true;
    }
    echoEndTag(localName);
    if (m_matched && --m_level == 0)
        m_matched = false;
}

void cSAXFileChangeChapterUpdate::characters(QStringView chars)
{
    if (!m_inTitle)
        echoText(chars);
}
