#pragma once

#include "platform/xml/XmlSourceText.h"

#include <QString>
#include <xercesc/dom/DOMDocument.hpp>

// One DOM document and what its text had that the DOM does not keep. Nodes
// share ownership of it, so a node handle never outlives its document.
class XmlTree
{
public:
    XmlTree(XERCES_CPP_NAMESPACE::DOMDocument *document, const XmlSourceText &source);
    ~XmlTree();
    XmlTree(const XmlTree &) = delete;
    XmlTree &operator=(const XmlTree &) = delete;

    XERCES_CPP_NAMESPACE::DOMDocument *document() const { return m_document; }
    // "<?xml version="1.0"?>" when the text had a declaration, else empty.
    QString declaration() const;
    // The document type declaration as read ("<!DOCTYPE name [subset]>").
    QString doctype() const;

private:
    XERCES_CPP_NAMESPACE::DOMDocument *m_document;
    bool m_hasDeclaration;
    QString m_doctype;
};
