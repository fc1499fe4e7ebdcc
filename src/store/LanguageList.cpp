#include "store/LanguageList.h"

#include "platform/sys/ProgramFolder.h"

const QString LanguageList::DamagedMessage = QStringLiteral("File with available languages is damaged!");

QString LanguageList::path()
{
    return ProgramFolder::file(QStringLiteral("langs.xml"));
}

bool LanguageList::Load(const QString &path)
{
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
