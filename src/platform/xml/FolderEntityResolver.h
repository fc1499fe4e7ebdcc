#pragma once

#include "platform/xml/SaxLocator.h"
#include "platform/xml/XercesSupport.h"

#include <QString>
#include <xercesc/util/XMLEntityResolver.hpp>

// Thrown out of a parse when the document asks for a file it may not read,
// or one it read holds nothing.
struct RefusedEntity
{
    SaxLocator locator;
    QString message;
    int errorCode = XercesSupport::kRefusedEntity;
};

// The only way a parse of this layer reaches another file. With expand, an
// external entity is read when its system identifier is a relative path
// naming a plain file inside the document's folder; everything else
// (absolute paths, "..", URLs, links leading out, the external document
// type) is refused with RefusedEntity. Without expand every external entity
// reads as empty and no file is opened. The document type whose rules the
// parse keeps already (keptDtd) is answered without reading anything.
class FolderEntityResolver : public XERCES_CPP_NAMESPACE::XMLEntityResolver
{
public:
    // documentPath empty: a document read from text, which has no folder.
    FolderEntityResolver(const QString &documentPath, bool expand, const QString &externalDtd = {},
                         const QString &keptDtd = {});

    XERCES_CPP_NAMESPACE::InputSource *resolveEntity(XERCES_CPP_NAMESPACE::XMLResourceIdentifier *resource) override;

private:
    QString fileInsideFolder(const QString &systemId, QString *why) const;

    QString m_folder; // canonical; empty when there is none
    bool m_expand;
    QString m_externalDtd;
    QString m_keptDtd;
};
