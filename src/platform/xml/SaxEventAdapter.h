#pragma once

#include "platform/xml/EntityBalance.h"
#include "platform/xml/SaxLocator.h"
#include "platform/xml/SaxNameTable.h"

#include <QSet>
#include <QString>
#include <QStringView>
#include <vector>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/DeclHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>

class SaxContentHandler;
class SaxDeclHandler;
class SaxLexicalHandler;

// Turns the parser's events into our handlers' calls: names interned once
// per parse, text and attributes as views over the parser's buffers.
// Consecutive characters are gathered into one run (appended straight into
// one buffer that keeps its capacity), passed on before the next other event. An unexpanded external entity, which reads
// as empty, is passed on as skippedEntity. Every startDTD gets its endDTD.
class SaxEventAdapter : public XERCES_CPP_NAMESPACE::ContentHandler,
                        public XERCES_CPP_NAMESPACE::LexicalHandler,
                        public XERCES_CPP_NAMESPACE::DeclHandler
{
public:
    SaxEventAdapter(SaxContentHandler *content, SaxLexicalHandler *lexical, SaxDeclHandler *decl, bool expandExternal);

    // Where the parser is now (for errors raised outside the parser).
    SaxLocator locator() const;
    // The file of an expanded entity that ended with elements still open,
    // else of the one the parse is still in.
    QString suspectEntityFile() const { return m_balance.suspectFile(); }
    // Passes on the characters gathered so far.
    void flush();
    // True while the parser reads the text of an entity, not the document's own.
    bool inEntity() const { return m_entityDepth > 0; }

    // ContentHandler
    void characters(const XMLCh *const chars, const XMLSize_t length) override;
    void endDocument() override;
    void endElement(const XMLCh *const uri, const XMLCh *const localname, const XMLCh *const qname) override;
    void ignorableWhitespace(const XMLCh *const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh *const target, const XMLCh *const data) override;
    void setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator *const locator) override;
    void startDocument() override;
    void startElement(const XMLCh *const uri, const XMLCh *const localname, const XMLCh *const qname,
                      const XERCES_CPP_NAMESPACE::Attributes &attrs) override;
    void startPrefixMapping(const XMLCh *const prefix, const XMLCh *const uri) override;
    void endPrefixMapping(const XMLCh *const prefix) override;
    void skippedEntity(const XMLCh *const name) override;

    // LexicalHandler
    void comment(const XMLCh *const chars, const XMLSize_t length) override;
    void endCDATA() override;
    void endDTD() override;
    void endEntity(const XMLCh *const name) override;
    void startCDATA() override;
    void startDTD(const XMLCh *const name, const XMLCh *const publicId, const XMLCh *const systemId) override;
    void startEntity(const XMLCh *const name) override;

    // DeclHandler
    void elementDecl(const XMLCh *const name, const XMLCh *const model) override;
    void attributeDecl(const XMLCh *const eName, const XMLCh *const aName, const XMLCh *const type,
                       const XMLCh *const mode, const XMLCh *const value) override;
    void internalEntityDecl(const XMLCh *const name, const XMLCh *const value) override;
    void externalEntityDecl(const XMLCh *const name, const XMLCh *const publicId, const XMLCh *const systemId) override;

private:
    // What the content handler wants from here on. Its answers follow from
    // what it has been told, so they are asked again only after it has been
    // told something: passing over thousands of elements asks nothing.
    struct Wants
    {
        bool text = true;
        bool elements = true;
        QStringView sought;
    };
    const Wants &wants()
    {
        if (!m_wantsKnown)
            askWants();
        return m_wants;
    }
    void askWants();
    // Called with every call to a handler.
    void told() { m_wantsKnown = false; }

    SaxContentHandler *m_content;
    SaxLexicalHandler *m_lexical;
    SaxDeclHandler *m_decl;
    bool m_expandExternal;
    const XERCES_CPP_NAMESPACE::Locator *m_locator = nullptr;
    SaxNameTable m_names;
    // The names of each open element, for its end tag: they are its start
    // tag's names, so they are not looked up again.
    // All null for an element the handler does not seek (soughtElement).
    struct ElementNames
    {
        const QString *uri = nullptr;
        const QString *local = nullptr;
        const QString *qualified = nullptr;
    };
    std::vector<ElementNames> m_open;
    // Open elements inside the one whose content the handler passes over
    // (SaxContentHandler::wantsElements); 0 while it is told everything.
    int m_passedOver = 0;
    Wants m_wants;
    bool m_wantsKnown = false;
    QString m_run;
    QSet<QString> m_externalEntities;
    QString m_skipping; // the unexpanded entity being passed over
    bool m_inDtd = false;
    int m_entityDepth = 0;
    EntityBalance m_balance;
};
