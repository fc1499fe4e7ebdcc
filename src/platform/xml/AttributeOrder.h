#pragma once

#include <QStringList>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

// The DOM keeps an element's attributes sorted by name; files keep them in
// the order they were written (a topic title's "lang", "state", "stamp").
// The order is kept with the element in the document's own memory.
namespace AttributeOrder {

// The element's attribute names: recorded order first, then any others.
QStringList names(const XERCES_CPP_NAMESPACE::DOMElement *element);
void record(XERCES_CPP_NAMESPACE::DOMElement *element, const QStringList &names);
// Gives a copy (clone or import, deep or not) the order of its original.
void copy(const XERCES_CPP_NAMESPACE::DOMNode *from, XERCES_CPP_NAMESPACE::DOMNode *to);

} // namespace AttributeOrder
