#pragma once

#include <QString>

// Declarations of the document type's internal subset, as written in it
// (system identifiers are not resolved). Every member does nothing by default.
class SaxDeclHandler
{
public:
    virtual ~SaxDeclHandler() = default;

    virtual void elementDecl(const QString &name, const QString &model) { Q_UNUSED(name) Q_UNUSED(model) }
    // mode is "#REQUIRED", "#IMPLIED", "#FIXED" or empty; value the default.
    virtual void attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                               const QString &mode, const QString &value)
    {
        Q_UNUSED(elementName) Q_UNUSED(attributeName) Q_UNUSED(type) Q_UNUSED(mode) Q_UNUSED(value)
    }
    virtual void internalEntityDecl(const QString &name, const QString &value) { Q_UNUSED(name) Q_UNUSED(value) }
    virtual void externalEntityDecl(const QString &name, const QString &publicId, const QString &systemId)
    {
        Q_UNUSED(name) Q_UNUSED(publicId) Q_UNUSED(systemId)
    }
};
