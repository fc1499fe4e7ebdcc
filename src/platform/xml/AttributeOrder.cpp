/*
 * Keeps the order in which an element's attributes were written as one space-separated string of
 * names in the element's user data, under a private key. record stores it after parsing, names
 * merges it with the attributes actually present, and copy carries it over to a cloned or imported
 * subtree node by node.
 */
#include "platform/xml/AttributeOrder.h"

#include "platform/xml/XercesSupport.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMMemoryManager.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;
using XercesSupport::toXMLCh;

namespace {

const XMLCh kKey[] = u"vellumor-attribute-order";

void store(DOMElement *element, const XMLCh *names)
{
    // cloneString copies the names into the document's memory, so the string lives as long as the
    // document and needs no handler to free it.
    auto *memory = static_cast<DOMMemoryManager *>(
        element->getOwnerDocument()->getFeature(XMLUni::fgXercescInterfaceDOMMemoryManager, nullptr));
    element->setUserData(kKey, memory->cloneString(names), nullptr);
}

} // namespace

namespace AttributeOrder {

QStringList names(const DOMElement *element)
{
    QStringList present;
    const DOMNamedNodeMap *attributes = element->getAttributes();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
        present.append(toQString(attributes->item(i)->getNodeName()));
    const auto *recorded = static_cast<const XMLCh *>(element->getUserData(kKey));
    if (!recorded)
        return present;
    QStringList ordered;
    // Recorded names no longer present are dropped, and removeOne keeps a repeated name from being
    // listed twice.
    for (const QString &name : toQString(recorded).split(u' ', Qt::SkipEmptyParts)) {
        if (present.removeOne(name))
            ordered.append(name);
    }
    // Attributes added after recording follow in DOM order: recorded "b a" with a, b, c present
    // gives b, a, c.
    return ordered + present;
}

void record(DOMElement *element, const QStringList &names)
{
    // With one name or none there is no order to keep; names() then gives the DOM order.
    if (names.size() > 1)
        store(element, toXMLCh(names.join(u' ')));
}


void copy(const DOMNode *from, DOMNode *to)
{
    if (from->getNodeType() == DOMNode::ELEMENT_NODE) {
        if (const auto *recorded = static_cast<const XMLCh *>(from->getUserData(kKey)))
            store(static_cast<DOMElement *>(to), recorded);
    }
    const DOMNode *child = from->getFirstChild();
    // Walks both trees in step, pairing children by position and stopping at the shorter list, so
    // a shallow copy gets only the top element's order.
    for (DOMNode *copied = to->getFirstChild(); child && copied; copied = copied->getNextSibling()) {
        copy(child, copied);
        child = child->getNextSibling();
    }
}

} // namespace AttributeOrder
