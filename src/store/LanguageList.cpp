/*
 * Reads the program's language list and answers questions about it. Load parses the file and
 * checks that its root is "langs"; until a load succeeds, entries returns nothing, so names and
 * abbreviation find nothing either. Both of those walk the root's child elements through entries,
 * and FindChild gives the first child element with a given name.
 */
#include "store/LanguageList.h"

#include "platform/sys/ProgramFolder.h"

const QString LanguageList::MissingMessage =
    QStringLiteral("File with available languages is missing! Please reinstall application.");
const QString LanguageList::DamagedMessage = QStringLiteral("File with available languages is damaged!");

QString LanguageList::path()
{
    return ProgramFolder::file(QStringLiteral("langs.xml"));
}

bool LanguageList::Load(const QString &path)
{
    // m_loaded reflects only the latest Load, so a failed load after a good one makes every later
    // query empty again.
    m_loaded = m_document.load(path) && m_document.documentElement().localName() == QLatin1String("langs");
    return m_loaded;
}

QList<XmlNode> LanguageList::entries() const
{
    QList<XmlNode> languages;
    if (!m_loaded)
        return languages;
    for (const XmlNode &node : m_document.documentElement().childNodes())
        if (node.nodeType() == XmlNode::Element)
            languages << node;
    return languages;
}

XmlNode LanguageList::FindChild(const XmlNode &node, const QString &name)
{
    for (const XmlNode &child : node.childNodes())
        if (child.nodeType() == XmlNode::Element && child.localName() == name)
            return child;
    return {};
}

QStringList LanguageList::names() const
{
    QStringList names;
    for (const XmlNode &entry : entries())
        for (const XmlNode &child : entry.childNodes())
            if (child.nodeType() == XmlNode::Element && child.localName() == QLatin1String("name") && child.hasChildNodes())
                names << child.firstChild().text();
    return names;
}

// An entry whose name matches but has no abbreviation is passed over.
QString LanguageList::abbreviation(const QString &name) const
{
    for (const XmlNode &entry : entries()) {
        const XmlNode nameNode = FindChild(entry, QStringLiteral("name"));
        // A "name" element with no children never matches, even when the name asked for is "".
        if (!nameNode.hasChildNodes() || nameNode.firstChild().text() != name)
            continue;
        const XmlNode abbrev = FindChild(entry, QStringLiteral("abbrev"));
        if (abbrev.hasChildNodes())
            return abbrev.firstChild().text();
    }
    return {};
}
