/*
 * Loads an XML document from a file, from bytes or from text through the Xerces DOM parser, keeps
 * the result in a shared XmlTree that every XmlNode handed out also holds, and writes it back
 * through XmlWriter. load opens the file and hands its bytes to loadBytes, which refuses empty
 * input before parse runs. parse clears the previous tree and error, sets up the entity resolver
 * and an in-memory input source, and turns both reported errors and thrown ones into m_parseError.
 * The creating and importing methods make an empty tree on demand through ensureTree.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/fs/FileReads.h"
#include "platform/fs/Utf16Writer.h"
#include "platform/xml/AttributeOrder.h"
#include "platform/xml/DomGuard.h"
#include "platform/xml/DomParser.h"
#include "platform/xml/DtdGrammar.h"
#include "platform/xml/FolderEntityResolver.h"
#include "platform/xml/XercesSupport.h"
#include "platform/xml/XmlSourceText.h"
#include "platform/xml/XmlTree.h"
#include "platform/xml/XmlWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMEntityReference.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;
using XercesSupport::toXMLCh;

namespace {

// Text handed to the parser keeps its in-memory UTF-16, whatever its declaration says.
const XMLCh *nativeUtf16()
{
    // loadXML hands over QString's UTF-16 code units in host byte order, so the parser is told
    // that order and any encoding in the text's own declaration is overridden.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XMLUni::fgUTF16LEncodingString
                                                         : XMLUni::fgUTF16BEncodingString;
}

} // namespace

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&) noexcept = default;

bool XmlDocument::load(const QString &path)
{
    // The absolute path names the file in errors and gives the folder the entity resolver reads
    // entities from.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    noteFileRead(absolute);
    QFile file(absolute);
    if (!file.open(QIODevice::ReadOnly))
        return refuseFile(absolute, XercesSupport::kUnreadableFile, QStringLiteral("cannot be read: ") + file.errorString());
    return loadBytes(file.readAll(), absolute);
}

bool XmlDocument::loadBytes(const QByteArray &bytes, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The parser would see an invalid document structure, not the reason.
    if (bytes.isEmpty())
        return refuseFile(absolute, XercesSupport::kEmptyFile, QStringLiteral("is empty."));
    return parse(bytes, XmlSourceText::fromBytes(bytes), absolute);
}

bool XmlDocument::refuseFile(const QString &path, int code, const QString &why)
{
    // A refused file, like a failed parse, leaves no tree, so documentElement answers null.
    m_tree.reset();
    m_parseError = XmlParseError();
    m_parseError.errorCode = code;
    // Named as every other load message names a file; the path stays in url.
    m_parseError.reason = QStringLiteral("The file \"%1\" %2").arg(QFileInfo(path).fileName(), why);
    m_parseError.url = path;
    return false;
}

bool XmlDocument::loadXML(const QString &xml, const DtdGrammar *grammar)
{
    // Two bytes per UTF-16 code unit: "<a/>" becomes 8 bytes. The empty path tells parse to set
    // the native encoding and to name the input "text".
    const QByteArray bytes(reinterpret_cast<const char *>(xml.utf16()), xml.size() * 2);
    return parse(bytes, XmlSourceText::fromText(xml), QString(), grammar);
}

bool XmlDocument::parse(const QByteArray &bytes, const XmlSourceText &source, const QString &path,
                        const DtdGrammar *grammar)
{
    XercesSupport::initialize();
    // Cleared before parsing, so a failed load never keeps the previous document or its error.
    m_tree.reset();
    m_parseError = XmlParseError();

    DomParser parser(m_validateOnParse, grammar ? grammar->pool() : nullptr);
    FolderEntityResolver resolver(path, m_resolveExternals, source.systemId, grammar ? grammar->systemId() : QString());
    parser.setXMLEntityResolver(&resolver);
    const QString bufferId = path.isEmpty() ? QStringLiteral("text") : path;
    // The final false leaves the buffer owned by bytes, which lives until parse returns.
    MemBufInputSource input(reinterpret_cast<const XMLByte *>(bytes.constData()), XMLSize_t(bytes.size()),
                            toXMLCh(bufferId), false);
    // bytes outlive the parse: no copy of them.
    input.setCopyBufToStream(false);
    if (path.isEmpty())
        input.setEncoding(nativeUtf16());

    try {
        parser.parse(input);
        m_parseError = parser.firstError();
    } catch (const RefusedEntity &refused) {
        m_parseError.errorCode = refused.errorCode;
        m_parseError.reason = refused.message;
        m_parseError.line = refused.locator.lineNumber;
        m_parseError.linepos = refused.locator.columnNumber;
        m_parseError.url = refused.locator.systemId;
    } catch (const XMLException &e) {
        // A Xerces exception has no position; it is coded in the exception domain, which is
        // neither the XML nor the validity domain, so code 7 becomes -3007.
        m_parseError.errorCode = XercesSupport::errorCode(e.getCode(), XMLUni::fgExceptDomain);
        m_parseError.reason = toQString(e.getMessage());
    }
    if (m_parseError.failed()) {
        // Only errors in the main document get the real path (empty for text) and the failing
        // line's text; an error inside an external entity keeps that entity's url and no source
        // line.
        if (m_parseError.url == bufferId) {
            m_parseError.url = path;
            m_parseError.srcText = source.line(m_parseError.line);
        }
        return false;
    }
    // The tree takes the parsed document from the parser together with the source text.
    m_tree = std::make_shared<XmlTree>(parser.adoptDocument(), source);
    return true;
}

bool XmlDocument::save(const QString &path, QString *error) const
{
    if (!m_tree) {
        if (error)
            *error = QStringLiteral("There is no document to save.");
        return false;
    }
    // A CRLF follows the document's last line.
    return Utf16Writer::replace(path, xml() + QStringLiteral("\r\n"), error);
}

QString XmlDocument::xml() const
{
    return m_tree ? XmlWriter::write(*m_tree, m_tree->document()) : QString();
}

XmlNode XmlDocument::documentElement() const
{
    return m_tree ? XmlNode(m_tree, m_tree->document()->getDocumentElement()) : XmlNode();
}

void XmlDocument::ensureTree()
{
    if (m_tree)
        return;
    XercesSupport::initialize();
    DOMImplementation *implementation = DOMImplementation::getImplementation();
    // A new empty DOM document with no source text, for documents built by edits.
    m_tree = std::make_shared<XmlTree>(implementation->createDocument(), XmlSourceText());
}

XmlNode XmlDocument::createElement(const QString &tagName)
{
    ensureTree();
    DOMDocument *document = m_tree->document();
    return XmlNode(m_tree, guardDom([&] { return document->createElement(toXMLCh(tagName)); }));
}

XmlNode XmlDocument::createTextNode(const QString &data)
{
    ensureTree();
    return XmlNode(m_tree, m_tree->document()->createTextNode(toXMLCh(data)));
}

XmlNode XmlDocument::createEntityReference(const QString &name)
{
    ensureTree();
    DOMDocument *document = m_tree->document();
    return XmlNode(m_tree, guardDom([&] { return document->createEntityReference(toXMLCh(name)); }));
}

XmlDocument XmlDocument::ofElement(const XmlNode &element)
{
    XmlDocument copy;
    if (element.isNull())
        return copy;
    copy.ensureTree();
    DOMDocument *document = copy.m_tree->document();
    // The element is deep-imported into the new document and appended as its only child, so the
    // copy shares no nodes with the element's own tree.
    guardDom([&] { return document->appendChild(copy.importNode(element, true).m_node); });
    return copy;
}

XmlDocument XmlDocument::ofEmptyElement(const QString &name)
{
    XmlDocument empty;
    // createElement runs ensureTree, so m_tree exists on the next line.
    const XmlNode root = empty.createElement(name);
    DOMDocument *document = empty.m_tree->document();
    guardDom([&] { return document->appendChild(root.m_node); });
    return empty;
}

XmlNode XmlDocument::importNode(const XmlNode &node, bool deep)
{
    if (!node)
        return {};
    ensureTree();
    DOMDocument *document = m_tree->document();
    DOMNode *copy = guardDom([&] { return document->importNode(node.m_node, deep); });
    // AttributeOrder::copy is given the source node and its copy after the import.
    AttributeOrder::copy(node.m_node, copy);
    return XmlNode(m_tree, copy);
}
