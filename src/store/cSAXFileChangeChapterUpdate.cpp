/*
 * Echoes a chapter file while retitling one matched element. m_level counts depth from that
 * element, so its direct children sit at level 1. m_inTitle drops the text of its title in Lang,
 * and the new text is written before that title's end tag. addTitle otherwise writes a title
 * before the first non-title child or before the element's end tag.
 */
#include "store/cSAXFileChangeChapterUpdate.h"

#include "platform/xml/XmlEcho.h"
#include "store/StructureCommand.h"

void cSAXFileChangeChapterUpdate::startElement(const QString &, const QString &localName, const QString &,
                                               const SaxAttributes &attributes)
{
    const bool retitles = m_action == RetitleSubchapter || m_action == RetitleChapter;
    if (!m_matched && retitles && m_match.matches(localName, attributes)) {
        m_matched = true;
        m_level = 0;
        m_titled = false;
    }
    if (m_matched) {
        // Level 1 means a direct child of the matched element. Titles in other languages are
        // echoed as they are.
        const bool ownTitle = localName == QLatin1String("title") && m_level == 1;
        if (ownTitle && attributes.value(u"lang") == m_lang)
            m_inTitle = true;
        // The element's own titles come first: the first other child ends them.
        else if (!ownTitle && m_level == 1)
            addTitle();
        ++m_level;
    }
    echoStartTag(localName, attributes);
}

void cSAXFileChangeChapterUpdate::addTitle()
{
    if (m_titled)
        return;
    write(QLatin1String("<title lang=\"") + XmlEcho::escapeAttribute(m_lang) + QLatin1String("\">") + m_title
          + QLatin1String("</title>"));
    m_titled = true;
    m_changed = true;
}

void cSAXFileChangeChapterUpdate::endElement(const QString &, const QString &localName, const QString &)
{
    // The new text stands for all the title held, written once at its end.
    if (m_inTitle && m_level == 2) {
        write(m_title);
        m_inTitle = false;
        m_titled = true;
        m_changed = true;
    }
    if (m_matched && m_level == 1)
        addTitle();
    echoEndTag(localName);
    if (m_matched && --m_level == 0)
        m_matched = false;
}

void cSAXFileChangeChapterUpdate::characters(QStringView chars)
{
    if (!m_inTitle)
        echoText(chars);
}
