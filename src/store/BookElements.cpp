/*
 * Holds the helpers shared by the whole-book readers: a required-attribute lookup that ends the
 * parse by throwing, and the full parse of the book with its chapter entities expanded in place.
 */
#include "store/BookElements.h"

#include "platform/xml/SaxAttributes.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "platform/xml/SaxReader.h"
#include "store/StoreError.h"
#include "store/cSAXErrorHandler.h"

QStringView BookElements::required(const SaxAttributes &attributes, QStringView name)
{
    const int index = attributes.indexOf(name);
    if (index < 0)
        throw StoreError(StoreError::InvalidArgument, QStringLiteral("Attribute \"%1\" not found").arg(name));
    return attributes.value(index);
}

bool BookElements::readWholeBook(const QString &bookFile, SaxContentHandler &handler)
{
    if (bookFile.isEmpty())
        return true; // no project loaded: nothing to read, nothing to report
    cSAXErrorHandler errors;
    SaxReader reader;
    reader.setContentHandler(&handler);
    // dynamic_cast yields null for a handler that is not a SaxLexicalHandler.
    reader.setLexicalHandler(dynamic_cast<SaxLexicalHandler *>(&handler));
    reader.setErrorHandler(&errors);
    // Chapter entities are read in place, so the handler sees every chapter's elements.
    reader.setExternalGeneralEntities(true);
    return reader.parseURL(bookFile);
}
