#pragma once

#include <QString>
#include <memory>
#include <xercesc/framework/XMLGrammarPool.hpp>

// The rules of a document type, read once and kept for every later parse: a
// document whose document type names systemId is validated against them
// without its rules being read again. The rules are never changed once read,
// so parses on any thread may share them.
class DtdGrammar
{
public:
    DtdGrammar(const QString &systemId, const QString &declarations);

    const QString &systemId() const { return m_systemId; }
    XERCES_CPP_NAMESPACE::XMLGrammarPool *pool() const { return m_pool.get(); }

private:
    QString m_systemId;
    std::unique_ptr<XERCES_CPP_NAMESPACE::XMLGrammarPool> m_pool;
};
