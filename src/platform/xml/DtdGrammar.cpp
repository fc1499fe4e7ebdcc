/*
 * Parses a document type's declarations from a string into a grammar pool once, so later
 * validating parses take the rules from the pool without reading them.
 */
#include "platform/xml/DtdGrammar.h"

#include "platform/xml/DomParser.h"
#include "platform/xml/XercesSupport.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toXMLCh;

DtdGrammar::DtdGrammar(const QString &systemId, const QString &declarations)
    : m_systemId(systemId)
{
    // Xerces must be initialised before the pool or a parser is built.
    XercesSupport::initialize();
    m_pool = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
    {
        // The parser lives in its own scope, so it is gone before the pool is locked.
        DomParser parser(true, m_pool.get());
        const QByteArray bytes = declarations.toUtf8();
        MemBufInputSource input(reinterpret_cast<const XMLByte *>(bytes.constData()), XMLSize_t(bytes.size()),
                                toXMLCh(systemId), false);
        // With toCache true the grammar stays in the pool; any failure ends the program.
        if (!parser.loadGrammar(input, Grammar::DTDGrammarType, true) || parser.firstError().failed())
            qFatal("The rules of \"%s\" do not parse.", qPrintable(systemId));
    }
    // Read-only from here on: parses share it without a lock.
    m_pool->lockPool();
}
