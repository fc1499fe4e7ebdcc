#pragma once

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlParseError.h"

#include <QString>
#include <memory>

class DtdGrammar;
struct XmlSourceText;

// An XML document in memory, loaded, edited and saved as a whole.
//
// Loading is synchronous. With validateOnParse (the default) a document
// that carries a document type is validated against it and the first
// validation error fails the load like a syntax error; parseError() then
// holds reason, line, column and the failing line's text. A failed load
// leaves the document empty.
//
// Entity references are kept as nodes. With resolveExternals (the default)
// an external entity is read when it names a plain file inside the folder of
// the document (anything else fails the load); without it every external
// entity stays an empty reference node ("&chapter1;" is saved back as
// written). Nothing is ever fetched from a network, external document types
// are not loaded, and entity expansion is limited.
class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    bool validateOnParse() const { return m_validateOnParse; }
    void setValidateOnParse(bool validate) { m_validateOnParse = validate; }
    bool resolveExternals() const { return m_resolveExternals; }
    void setResolveExternals(bool resolve) { m_resolveExternals = resolve; }

    // Reads a file in any encoding XML allows (BOM or declaration).
    bool load(const QString &path);
    // The same for bytes read from the file at path.
    bool loadBytes(const QByteArray &bytes, const QString &path);
    // Reads the document from text; a document type naming grammar's
    // system id is validated against grammar's rules as kept.
    bool loadXML(const QString &xml, const DtdGrammar *grammar = nullptr);
    // The error of the last load; errorCode 0 after a successful one.
    const XmlParseError &parseError() const { return m_parseError; }

    // Writes the document to path as UTF-16 LE with a byte-order mark: the
    // XML declaration (when the document had one), the document type with
    // its internal subset as read, and every node. The file is replaced in
    // one step; on failure it is left as it was, false is answered and error
    // (when given) says why.
    bool save(const QString &path, QString *error = nullptr) const;
    // The whole document as text, as save() writes it.
    QString xml() const;

    // The root element; null when nothing is loaded.
    XmlNode documentElement() const;

    // New nodes of this document, not yet in the tree.
    XmlNode createElement(const QString &tagName);
    XmlNode createTextNode(const QString &data);
    XmlNode createEntityReference(const QString &name);
    // A copy of a node of another document, owned by this one.
    XmlNode importNode(const XmlNode &node, bool deep);
    // A document of its own whose root is a copy of the element, as loading
    // the element's text gives it (no declaration, no document type). A
    // document keeps the memory of every node and text its edits removed or
    // replaced until it goes: one kept while it is edited again and again is
    // kept as such a copy.
    static XmlDocument ofElement(const XmlNode &element);
    // A document whose root is an empty element of the name, as loading
    // "<name></name>" gives it, made without a parser.
    static XmlDocument ofEmptyElement(const QString &name);

private:
    bool parse(const QByteArray &bytes, const XmlSourceText &source, const QString &path,
               const DtdGrammar *grammar = nullptr);
    // A file the parser is not given: why, naming it, without a position.
    bool refuseFile(const QString &path, int code, const QString &why);
    void ensureTree();

    bool m_validateOnParse = true;
    bool m_resolveExternals = true;
    XmlParseError m_parseError;
    std::shared_ptr<XmlTree> m_tree;
};
