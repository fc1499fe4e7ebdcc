#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"

#include <QList>

// Passes each event of one parse on to several handlers (not owned), in the
// order given, so that one read of a file serves them all. Text goes to
// those that want it; the elements inside an element to all of them while
// any wants them, so the handlers are to pass over alike; only those of a
// name when every handler seeks that one name. Lexical events go
// to the handlers that are lexical handlers too.
class SaxFanOut : public SaxContentHandler, public SaxLexicalHandler
{
public:
    explicit SaxFanOut(const QList<SaxContentHandler *> &handlers);

    void startDocument() override;
    void endDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override;
    bool wantsElements() const override;
    QStringView soughtElement() const override;
    void ignorableWhitespace(QStringView chars) override;
    void processingInstruction(const QString &target, const QString &data) override;
    void skippedEntity(const QString &name) override;

    void startDTD(const QString &name, const QString &publicId, const QString &systemId) override;
    void endDTD() override;
    void startEntity(const QString &name) override;
    void endEntity(const QString &name) override;
    void startCDATA() override;
    void endCDATA() override;
    void comment(QStringView chars) override;

private:
    QList<SaxContentHandler *> m_content;
    QList<SaxLexicalHandler *> m_lexical;
};
