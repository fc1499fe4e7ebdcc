/*
 * Pairs a DOM document with the declaration and document type text recovered from its source, and
 * rebuilds both as strings for the writer. The destructor releases the document, so whoever holds
 * the tree owns the document.
 */
#include "platform/xml/XmlTree.h"

#include "platform/xml/XercesSupport.h"

XERCES_CPP_NAMESPACE_USE

XmlTree::XmlTree(DOMDocument *document, const XmlSourceText &source)
    : m_document(document)
    , m_hasDeclaration(source.hasDeclaration)
{
    if (!source.doctypeName.isEmpty()) {
        // Built once. For example, name "a", external id ' SYSTEM "x"' and subset "<!ENTITY e
        // 'v'>" give <!DOCTYPE a SYSTEM "x" [<!ENTITY e 'v'>]>.
        m_doctype = QStringLiteral("<!DOCTYPE ") + source.doctypeName + source.externalId;
        if (source.hasInternalSubset)
            m_doctype += QStringLiteral(" [") + source.internalSubset + QLatin1Char(']');
        m_doctype += QLatin1Char('>');
    }
}

XmlTree::~XmlTree()
{
    m_document->release();
}

QString XmlTree::declaration() const
{
    if (!m_hasDeclaration)
        return {};
    // Only the version and standalone are written; an encoding the source declared is never
    // repeated.
    QString declaration = QStringLiteral("<?xml version=\"") + XercesSupport::toQString(m_document->getXmlVersion())
        + QLatin1Char('"');
    if (m_document->getXmlStandalone())
        declaration += QStringLiteral(" standalone=\"yes\"");
    return declaration + QStringLiteral("?>");
}

QString XmlTree::doctype() const
{
    return m_doctype;
}
