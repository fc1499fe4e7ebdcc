/*
 * Writes the edited runs of one target box back into the sibling nodes of a unit's element. The
 * constructor builds the new text nodes and "sign" elements without inserting them. Place then
 * walks the old siblings from the first node, removing text, CDATA and sign nodes, and inserting
 * the new nodes before each link it reaches. Label runs are matched to those links as it goes.
 */
#include "Translator/UnitWriter.h"

#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"

namespace {

const QString WebLabel = QStringLiteral("weblabel");

bool isNamed(const XmlNode &node, QLatin1String name)
{
    return node.nodeType() == XmlNode::Element && node.localName() == name;
}

} // namespace

UnitWriter::UnitWriter(XmlDocument &document, const XmlNode &firstNode, const QList<TextRun> &runs)
    : m_parent(firstNode.parentNode())
    , m_first(firstNode)
{
    if (m_parent.nodeType() != XmlNode::Element)
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The text of the box has no place in the topic."));
    // Bold text stands in a sign of the unit's element.
    if (isNamed(m_parent, QLatin1String("sign"))) {
        // m_first takes the sign before m_parent moves up to the sign's own parent, so the walk in
        // Place starts at that sign and removes it with the other replaced nodes.
        m_first = m_parent;
        m_parent = m_parent.parentNode();
    }
    for (const TextRun &run : runs) {
        // Link and InternalLink runs keep a null node; they are never inserted and are only
        // matched against existing links in Place.
        Item item{run.kind, {}, run.text};
        if (run.kind == TextRun::Plain) {
            item.node = document.createTextNode(run.text);
        } else if (run.kind == TextRun::Bold) {
            item.node = document.createElement(QStringLiteral("sign"));
            item.node.appendChild(document.createTextNode(run.text));
        }
        m_items << item;
    }
}

bool UnitWriter::isReplaced(const XmlNode &node)
{
    const XmlNode::NodeType type = node.nodeType();
    return type == XmlNode::Text || type == XmlNode::CDATASection || isNamed(node, QLatin1String("sign"));
}

bool UnitWriter::isLink(const XmlNode &node)
{
    return isNamed(node, QLatin1String("link"));
}

bool UnitWriter::isWebLink(const XmlNode &node)
{
    return isLink(node) && node.hasAttribute(WebLabel);
}

bool UnitWriter::matchLabel(const Item &label, XmlNode reached)
{
    // An internal link run is taken at any node that is not a web link, the end included. A web
    // label run is taken at the end (and dropped), or at a web link whose weblabel it overwrites.
    // At an internal link it waits.
    if (label.kind == TextRun::InternalLink)
        return !isWebLink(reached);
    if (reached.isNull())
        return true;
    if (!isWebLink(reached))
        return false;
    reached.setAttribute(WebLabel, label.label);
    return true;
}

void UnitWriter::Place()
{
    XmlNode old = m_first; // the next old node not yet passed
    XmlNode before;        // where new nodes go; null: at the end
    qsizetype next = 0;    // the next new item
    // Example: old [T1, web link L, T2], items [Plain a, Link x, Plain b]. T1 is removed, a goes
    // before L, L gets label x, T2 is removed and b is appended, giving [a, L, b].
    while (true) {
        // Clear old text up to the next link, which new nodes go before.
        while (!old.isNull()) {
            const XmlNode following = old.nextSibling();
            if (isLink(old)) {
                before = old;
                old = following;
                break;
            }
            if (isReplaced(old))
                m_parent.removeChild(old);
            old = before = following;
        }
        while (next < m_items.size()) {
            const Item &item = m_items.at(next);
            if (item.kind == TextRun::Link || item.kind == TextRun::InternalLink) {
                // A label that is not taken keeps next unchanged, so the following pass clears the
                // text up to the next link and tries it there; at the end a null node always takes
                // it, which ends the loop.
                if (matchLabel(item, before))
                    ++next;
                if (old.isNull())
                    before = XmlNode();
                break;
            }
            m_parent.insertBefore(item.node, before);
            ++next;
        }
        if (next >= m_items.size())
            break;
    }
    // The old text after the last new node goes too.
    for (XmlNode node = before; !node.isNull();) {
        const XmlNode following = node.nextSibling();
        if (isReplaced(node))
            m_parent.removeChild(node);
        node = following;
    }
}
