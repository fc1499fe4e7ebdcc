/*
 * Rewrites the children of one unit element from edited runs in two steps: the constructor only
 * builds detached text and sign nodes, and Place then walks the old siblings from the first piece,
 * removing old text and bold pieces and inserting the new ones in front of each link in turn.
 * Label runs are paired with links in the order Place reaches them.
 */
#include "Translator/UnitPieces.h"

#include "platform/error/VellumorError.h"
#include "platform/xml/XmlDocument.h"

namespace {

const QString WebLabel = QStringLiteral("weblabel");

bool isNamed(const XmlNode &node, QLatin1String name)
{
    return node.nodeType() == XmlNode::Element && node.localName() == name;
}

} // namespace

UnitPieces::UnitPieces(XmlDocument &document, const XmlNode &firstPiece, const QList<TextRun> &runs)
    : m_parent(firstPiece.parentNode())
    , m_first(firstPiece)
{
    // The first piece must sit inside an element, or nothing could receive the new pieces.
    if (m_parent.nodeType() != XmlNode::Element)
        throw VellumorError(VellumorError::ObjectNotSet, QStringLiteral("The text of the box has no place in the topic."));
    // Bold text stands in a sign of the unit's element.
    if (isNamed(m_parent, QLatin1String("sign"))) {
        // When the key leads into a sign, that sign is the first old piece and its parent holds
        // the unit.
        m_first = m_parent;
        m_parent = m_parent.parentNode();
    }
    for (const TextRun &run : runs) {
        // Link runs get no node; their text is kept only as the label matchLabel may write.
        Piece piece{run.kind, {}, run.text};
        if (run.kind == TextRun::Plain) {
            piece.node = document.createTextNode(run.text);
        } else if (run.kind == TextRun::Bold) {
            piece.node = document.createElement(QStringLiteral("sign"));
            piece.node.appendChild(document.createTextNode(run.text));
        }
        m_pieces << piece;
    }
}

bool UnitPieces::isOldPiece(const XmlNode &node)
{
    const XmlNode::NodeType type = node.nodeType();
    // CDATA counts as text, so it is replaced like a text node.
    return type == XmlNode::Text || type == XmlNode::CDATASection || isNamed(node, QLatin1String("sign"));
}

bool UnitPieces::isLink(const XmlNode &node)
{
    return isNamed(node, QLatin1String("link"));
}

bool UnitPieces::isWebLink(const XmlNode &node)
{
    return isLink(node) && node.hasAttribute(WebLabel);
}

bool UnitPieces::matchLabel(const Piece &label, XmlNode reached)
{
    // An internal-link run is taken at any reached node but a web link, the end included; its text
    // never changes the link.
    if (label.kind == TextRun::InternalLink)
        return !isWebLink(reached);
    // No link is left at the end, so the label is dropped.
    if (reached.isNull())
        return true;
    // A web label passes an internal link and waits for the next link.
    if (!isWebLink(reached))
        return false;
    reached.setAttribute(WebLabel, label.label);
    return true;
}

void UnitPieces::Place()
{
    XmlNode old = m_first; // the next old node not yet passed
    XmlNode before;        // where new pieces go; null: at the end
    qsizetype next = 0;    // the next new piece
    // For old children "Hello ", web link L, " world" and runs Plain "Hi ", Link "site", Plain
    // "!": "Hello " is removed and L becomes before; "Hi " goes in front of L and L's label
    // becomes "site"; then " world" is removed, before turns null and "!" is appended, giving "Hi
    // ", L, "!".
    while (true) {
        // Clear old pieces up to the next link, which new pieces go before.
        while (!old.isNull()) {
            const XmlNode following = old.nextSibling();
            if (isLink(old)) {
                before = old;
                old = following;
                break;
            }
            if (isOldPiece(old))
                m_parent.removeChild(old);
            // A kept element such as an anchor is passed too, so new pieces land after it.
            old = before = following;
        }
        while (next < m_pieces.size()) {
            const Piece &piece = m_pieces.at(next);
            if (piece.kind == TextRun::Link || piece.kind == TextRun::InternalLink) {
                if (matchLabel(piece, before))
                    ++next;
                // The link was the last old node, so later pieces are appended after it instead of
                // before it.
                if (old.isNull())
                    before = XmlNode();
                break;
            }
            m_parent.insertBefore(piece.node, before);
            ++next;
        }
        if (next >= m_pieces.size())
            break;
    }
    // The old text after the last new piece goes too.
    for (XmlNode node = before; !node.isNull();) {
        const XmlNode following = node.nextSibling();
        if (isOldPiece(node))
            m_parent.removeChild(node);
        node = following;
    }
}
