/*
 * Writes a DOM subtree as text by recursive descent. writeNode dispatches on the node type,
 * writeElement writes the tags and attributes and recurses through writeChildren, and everything
 * is appended to one output string. Attribute order comes from AttributeOrder and escaping from
 * XmlEcho. The document's declaration and DOCTYPE come from the XmlTree, not from the DOM.
 */
#include "platform/xml/XmlWriter.h"

#include "platform/xml/AttributeOrder.h"
#include "platform/xml/XercesSupport.h"
#include "platform/xml/XmlEcho.h"
#include "platform/xml/XmlTree.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;

namespace {

// Declared ahead because writeChildren and writeNode call each other.
void writeNode(const XmlTree &tree, const DOMNode *node, QString &out);

void writeChildren(const XmlTree &tree, const DOMNode *node, QString &out)
{
    for (const DOMNode *child = node->getFirstChild(); child; child = child->getNextSibling())
        writeNode(tree, child, out);
}

void writeElement(const XmlTree &tree, const DOMNode *element, QString &out)
{
    const QString name = toQString(element->getNodeName());
    out += QLatin1Char('<') + name;
    const auto *asElement = static_cast<const DOMElement *>(element);
    for (const QString &attributeName : AttributeOrder::names(asElement)) {
        const DOMAttr *attribute = asElement->getAttributeNode(XercesSupport::toXMLCh(attributeName));
        // An attribute the DOM filled in from a DTD default is not specified; writing it would add
        // text the source never had.
        if (!attribute->getSpecified())
            continue; // a default of the document type, not part of the text
        out += QLatin1Char(' ') + toQString(attribute->getName()) + QLatin1String("=\"")
            + XmlEcho::escapeAttribute(toQString(attribute->getValue())) + QLatin1Char('"');
    }
    // The start tag is always closed with ">" and an end tag always follows, so an element with no
    // children comes out as <a></a>.
    out += QLatin1Char('>');
    writeChildren(tree, element, out);
    out += XmlEcho::endTag(name);
}

void writeNode(const XmlTree &tree, const DOMNode *node, QString &out)
{
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
        writeElement(tree, node, out);
        break;
    case DOMNode::TEXT_NODE:
        XmlEcho::appendEscapedContent(out, toQString(node->getNodeValue()));
        break;
    case DOMNode::CDATA_SECTION_NODE:
        // CDATA and comment content are written as the DOM holds it, without escaping.
        out += QLatin1String("<![CDATA[") + toQString(node->getNodeValue()) + QLatin1String("]]>");
        break;
    case DOMNode::ENTITY_REFERENCE_NODE:
        // The reference is written by name; the children it expanded to are not written.
        out += XmlEcho::entityReference(toQString(node->getNodeName()));
        break;
    case DOMNode::COMMENT_NODE:
        out += QLatin1String("<!--") + toQString(node->getNodeValue()) + QLatin1String("-->");
        break;
    case DOMNode::PROCESSING_INSTRUCTION_NODE: {
        const QString data = toQString(node->getNodeValue());
        // A processing instruction with empty data gets no space: "<?target?>".
        out += QLatin1String("<?") + toQString(node->getNodeName()) + (data.isEmpty() ? QString() : QLatin1Char(' ') + data)
            + QLatin1String("?>");
        break;
    }
    case DOMNode::DOCUMENT_TYPE_NODE:
        // The DOM's own doctype node is replaced by the text recorded from the source.
        out += tree.doctype();
        break;
    case DOMNode::DOCUMENT_NODE:
        // The declaration comes first and is empty when the source had none; the children follow
        // in document order.
        out += tree.declaration();
        writeChildren(tree, node, out);
        break;
    case DOMNode::DOCUMENT_FRAGMENT_NODE:
        writeChildren(tree, node, out);
        break;
    default:
        break; // attributes, entities and notations are written by their owners
    }
}

} // namespace

namespace XmlWriter {

QString write(const XmlTree &tree, const DOMNode *node)
{
    QString out;
    writeNode(tree, node, out);
    return out;
}

} // namespace XmlWriter
