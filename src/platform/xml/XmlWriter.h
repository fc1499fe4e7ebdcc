#pragma once

#include <QString>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNode;
XERCES_CPP_NAMESPACE_END

class XmlTree;

// DOM nodes as XML text, escaped as the streaming echo escapes, empty
// elements as a start and an end tag, entity references as references.
namespace XmlWriter {

QString write(const XmlTree &tree, const XERCES_CPP_NAMESPACE::DOMNode *node);

} // namespace XmlWriter
