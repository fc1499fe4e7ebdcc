#pragma once

#include <QString>
#include <QStringView>

// Lexical events of a SaxReader: the document type, entity boundaries,
// comments and CDATA sections. Every member does nothing by default.
// startEntity/endEntity frame the replacement text of a declared general
// entity (an expanded external one included); predefined entities are not
// reported here (they arrive as characters). Names are interned and a
// comment is a view valid during the call, as for SaxContentHandler.
class SaxLexicalHandler
{
public:
    virtual ~SaxLexicalHandler() = default;

    virtual void startDTD(const QString &name, const QString &publicId, const QString &systemId)
    {
        Q_UNUSED(name) Q_UNUSED(publicId) Q_UNUSED(systemId)
    }
    virtual void endDTD() {}
    virtual void startEntity(const QString &name) { Q_UNUSED(name) }
    virtual void endEntity(const QString &name) { Q_UNUSED(name) }
    virtual void startCDATA() {}
    virtual void endCDATA() {}
    virtual void comment(QStringView chars) { Q_UNUSED(chars) }
};
