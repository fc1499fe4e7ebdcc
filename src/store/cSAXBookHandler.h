#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDeclHandler.h"
#include "platform/xml/SaxLexicalHandler.h"

// Rewrites the book file, parsed with its chapter entities unexpanded, into
// a text buffer: declaration, document type and content, removing (6),
// inserting before (7), after (8) or at the end (9), or replacing (11) one
// chapter's entity declaration and reference on the way.
class cSAXBookHandler : public SaxContentHandler, public SaxDeclHandler, public SaxLexicalHandler
{
public:
    void FileName(const QString &name) { m_fileName = name; }
    void Command(qint32 command) { m_command = command; }
    void xmlIn(const QString &xml) { m_buffer = xml; }
    QString xmlOut() const { return m_buffer; }
    void NewChapterID(const QString &id) { m_newChapter = id; }
    void CurrentChapterID(const QString &id) { m_currentChapter = id; }

    // True after a parse in which both the declaration and the reference of
    // the chapter named by the command were met (for 9: the end of the
    // document type and of the book), so the command took effect.
    bool Changed() const { return m_declarationDone && m_referenceDone; }

    void startDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    void skippedEntity(const QString &name) override;

    void elementDecl(const QString &name, const QString &model) override;
    void attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                       const QString &mode, const QString &value) override;
    void externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId) override;

    void startDTD(const QString &name, const QString &publicId, const QString &systemId) override;
    void endDTD() override;

private:
    // The new chapter's declaration or reference, and an existing one as read.
    QString newDeclaration() const;
    static QString declaration(const QString &name, const QString &systemId);
    QString newReference() const;
    // What takes the place of the named chapter's declaration or reference
    // (old is how it reads now); true when the command acted on it.
    bool place(const QString &name, const QString &old, const QString &fresh, QString *out) const;

    QString m_fileName;
    qint32 m_command = 0;
    QString m_buffer;
    QString m_newChapter;
    QString m_currentChapter;
    bool m_declarationDone = false;
    bool m_referenceDone = false;
};
