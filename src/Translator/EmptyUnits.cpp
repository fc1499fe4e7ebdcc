#include "Translator/EmptyUnits.h"

#include "Translator/cXMLTopic.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QList>
#include <QStringList>

namespace EmptyUnits {
namespace {

bool isElement(const XmlNode &node, QLatin1String name)
{
    return node.nodeType() == XmlNode::Element && node.localName() == name;
}

// True when the element gives its unit a piece: a text of its own, a link,
// or a bold run's text.
bool hasPieces(const XmlNode &element)
{
    for (const XmlNode &child : element.childNodes()) {
        if (child.nodeType() == XmlNode::Text || isElement(child, QLatin1String("link")))
            return true;
        if (isElement(child, QLatin1String("sign")) && child.firstChild().nodeType() == XmlNode::Text)
            return true;
    }
    return false;
}

// The elements whose pieces make a unit of their own.
bool holdsUnit(const XmlNode &element)
{
    static const QStringList holders{QStringLiteral("p"),       QStringLiteral("item"),      QStringLiteral("title"),
                                     QStringLiteral("primary"), QStringLiteral("secondary"), QStringLiteral("image"),
                                     QStringLiteral("cell")};
    return holders.contains(element.localName());
}

void open(XmlDocument &document, const XmlNode &main, XmlNode target)
{
    // After the other children, so a paragraph's title stays first.
    if (holdsUnit(target) && !hasPieces(target) && hasPieces(main))
        target.appendChild(document.createTextNode(QString()));
    const QList<XmlNode> mains = cXMLTopic::Structure(main);
    const QList<XmlNode> targets = cXMLTopic::Structure(target);
    for (qsizetype i = 0; i < std::min(mains.size(), targets.size()); ++i)
        open(document, mains.at(i), targets.at(i));
}

} // namespace

void OpenForText(XmlDocument &document, const XmlNode &mainList, const XmlNode &targetList)
{
    const QList<XmlNode> mains = cXMLTopic::Structure(mainList);
    const QList<XmlNode> targets = cXMLTopic::Structure(targetList);
    for (qsizetype i = 0; i < std::min(mains.size(), targets.size()); ++i)
        open(document, mains.at(i), targets.at(i));
}

} // namespace EmptyUnits
