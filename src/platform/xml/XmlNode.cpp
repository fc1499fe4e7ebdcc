/*
 * XmlNode is a handle pairing a Xerces DOM node with the shared XmlTree that holds it, so the
 * document lives as long as any handle to one of its nodes. Reads on a null handle answer empty
 * values or null handles, while the edits that move nodes throw XmlDomError. Most DOM changes run
 * inside guardDom. setAttribute adds each new name to an order list kept by AttributeOrder, and
 * attributeNames answers from that list.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/AttributeOrder.h"
#include "platform/xml/DomGuard.h"
#include "platform/xml/XercesSupport.h"
#include "platform/xml/XmlTree.h"
#include "platform/xml/XmlWriter.h"

#include <QStringList>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;
using XercesSupport::toXMLCh;

namespace {

// Null for a null node or any node that is not an element, so the attribute readers can answer
// empty.
DOMElement *asElement(DOMNode *node)
{
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement *>(node) : nullptr;
}

} // namespace

// A null node drops the tree, so a null handle keeps no document alive; this is how navigation
// past the last node ends.
XmlNode::XmlNode(std::shared_ptr<XmlTree> tree, DOMNode *node)
    : m_tree(node ? std::move(tree) : nullptr)
    , m_node(node)
{
}

XmlNode::NodeType XmlNode::nodeType() const
{
    return m_node ? NodeType(m_node->getNodeType()) : Null;
}

QString XmlNode::nodeName() const
{
    return m_node ? toQString(m_node->getNodeName()) : QString();
}

QString XmlNode::localName() const
{
    if (!m_node)
        return {};
    if (const XMLCh *local = m_node->getLocalName())
        return toQString(local);
    // Nodes made by createElement carry no local name of their own.
    const QString name = nodeName();
    // "x:item" has its colon at 1, giving "item"; without a colon indexOf is -1 and mid(0) keeps
    // the whole name.
    return name.mid(name.indexOf(u':') + 1);
}

QString XmlNode::nodeValue() const
{
    return m_node ? toQString(m_node->getNodeValue()) : QString();
}

void XmlNode::setNodeValue(const QString &value)
{
    if (m_node)
        guardDom([&] { m_node->setNodeValue(toXMLCh(value)); });
}

QString XmlNode::text() const
{
    return m_node ? toQString(m_node->getTextContent()) : QString();
}

void XmlNode::setText(const QString &text)
{
    if (m_node)
        guardDom([&] { m_node->setTextContent(toXMLCh(text)); });
}

QString XmlNode::xml() const
{
    return m_node ? XmlWriter::write(*m_tree, m_node) : QString();
}

XmlNode XmlNode::parentNode() const
{
    return XmlNode(m_tree, m_node ? m_node->getParentNode() : nullptr);
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(m_tree, m_node ? m_node->getFirstChild() : nullptr);
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(m_tree, m_node ? m_node->getLastChild() : nullptr);
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(m_tree, m_node ? m_node->getNextSibling() : nullptr);
}

XmlNode XmlNode::previousSibling() const
{
    return XmlNode(m_tree, m_node ? m_node->getPreviousSibling() : nullptr);
}

QList<XmlNode> XmlNode::childNodes() const
{
    QList<XmlNode> children;
    // The loop stops on the null handle nextSibling gives after the last child; the list is a
    // snapshot and does not follow later edits.
    for (XmlNode child = firstChild(); child; child = child.nextSibling())
        children.append(child);
    return children;
}

bool XmlNode::hasChildNodes() const
{
    return m_node && m_node->hasChildNodes();
}

XmlNode XmlNode::appendChild(const XmlNode &newChild)
{
    // A null refChild makes insertBefore put the child at the end.
    return insertBefore(newChild, XmlNode());
}

XmlNode XmlNode::insertBefore(const XmlNode &newChild, const XmlNode &refChild)
{
    if (!m_node || !newChild.m_node)
        throw XmlDomError(QStringLiteral("insertBefore on a null node"));
    return XmlNode(m_tree, guardDom([&] { return m_node->insertBefore(newChild.m_node, refChild.m_node); }));
}

XmlNode XmlNode::removeChild(const XmlNode &oldChild)
{
    if (!m_node || !oldChild.m_node)
        throw XmlDomError(QStringLiteral("removeChild on a null node"));
    return XmlNode(m_tree, guardDom([&] { return m_node->removeChild(oldChild.m_node); }));
}

XmlNode XmlNode::replaceChild(const XmlNode &newChild, const XmlNode &oldChild)
{
    if (!m_node || !newChild.m_node || !oldChild.m_node)
        throw XmlDomError(QStringLiteral("replaceChild on a null node"));
    return XmlNode(m_tree, guardDom([&] { return m_node->replaceChild(newChild.m_node, oldChild.m_node); }));
}

XmlNode XmlNode::cloneNode(bool deep) const
{
    if (!m_node)
        return {};
    // The clone belongs to the same document and tree but has no parent until it is inserted.
    DOMNode *copy = m_node->cloneNode(deep);
    AttributeOrder::copy(m_node, copy);
    return XmlNode(m_tree, copy);
}

QString XmlNode::getAttribute(const QString &name) const
{
    const DOMElement *element = asElement(m_node);
    // A missing attribute reads as empty, as on a node that is not an element; hasAttribute tells
    // the cases apart.
    return element ? toQString(element->getAttribute(toXMLCh(name))) : QString();
}

bool XmlNode::hasAttribute(const QString &name) const
{
    const DOMElement *element = asElement(m_node);
    return element && element->getAttributeNode(toXMLCh(name));
}

void XmlNode::setAttribute(const QString &name, const QString &value)
{
    DOMElement *element = asElement(m_node);
    if (!element)
        throw XmlDomError(QStringLiteral("setAttribute on a node that is not an element"));
    // The names are read before the change so that a new name can be told from an existing one:
    // with [a, b], setting c records [a, b, c]; setting a leaves the order as it was.
    const QStringList names = AttributeOrder::names(element);
    guardDom([&] { element->setAttribute(toXMLCh(name), toXMLCh(value)); });
    if (!names.contains(name))
        AttributeOrder::record(element, names + QStringList(name));
}

void XmlNode::removeAttribute(const QString &name)
{
    // On a node that is not an element this does nothing and throws nothing, unlike setAttribute.
    if (DOMElement *element = asElement(m_node))
        guardDom([&] { element->removeAttribute(toXMLCh(name)); });
}

QStringList XmlNode::attributeNames() const
{
    const DOMElement *element = asElement(m_node);
    // The names come from the recorded order, not from the DOM's attribute map.
    return element ? AttributeOrder::names(element) : QStringList();
}
