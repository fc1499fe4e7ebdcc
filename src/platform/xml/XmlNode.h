#pragma once

#include "platform/xml/XmlDomError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class XmlTree;

// A node of an XmlDocument, with the DOM operations the store uses.
// A value handle: copies refer to the same node, and the node's document
// stays alive as long as a handle does. Every getter of a null handle
// answers empty (null node, empty string), so lookups can be chained.
class XmlNode
{
public:
    // The DOM node types, with the standard numbering.
    enum NodeType {
        Null = 0,
        Element = 1,
        Attribute = 2,
        Text = 3,
        CDATASection = 4,
        EntityReference = 5,
        Entity = 6,
        ProcessingInstruction = 7,
        Comment = 8,
        Document = 9,
        DocumentType = 10,
        DocumentFragment = 11,
        Notation = 12,
    };

    XmlNode() = default;

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode &other) const { return m_node == other.m_node; }

    NodeType nodeType() const;
    QString nodeName() const;  // qualified name; "#text" for text nodes
    QString localName() const; // name without prefix
    QString nodeValue() const; // text of a text, comment or attribute node; empty for elements
    void setNodeValue(const QString &value);

    // All text below the node, concatenated (text of an element).
    QString text() const;
    // Replaces the node's children by one text node holding text.
    void setText(const QString &text);
    // The node as XML text, without an XML declaration: an element gives
    // its start tag, content and end tag (empty elements as <a></a>).
    QString xml() const;

    XmlNode parentNode() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    QList<XmlNode> childNodes() const;
    bool hasChildNodes() const;

    // Tree changes; each answers the node inserted or removed and throws
    // XmlDomError when the DOM refuses. insertBefore with a null refChild appends.
    XmlNode appendChild(const XmlNode &newChild);
    XmlNode insertBefore(const XmlNode &newChild, const XmlNode &refChild);
    XmlNode removeChild(const XmlNode &oldChild);
    XmlNode replaceChild(const XmlNode &newChild, const XmlNode &oldChild);
    XmlNode cloneNode(bool deep) const;

    // Attributes of an element, by name; getAttribute answers the empty
    // string for a missing attribute, hasAttribute tells the two apart.
    QString getAttribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    void setAttribute(const QString &name, const QString &value);
    void removeAttribute(const QString &name);
    // Attribute names in document order.
    QStringList attributeNames() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<XmlTree> tree, XERCES_CPP_NAMESPACE::DOMNode *node);

    std::shared_ptr<XmlTree> m_tree;
    XERCES_CPP_NAMESPACE::DOMNode *m_node = nullptr;
};
