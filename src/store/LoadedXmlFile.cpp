#include "store/LoadedXmlFile.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/fs/FileAttributes.h"
#include "platform/xml/XmlDocument.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"

LoadedXmlFile::LoadedXmlFile() : m_document(std::make_unique<XmlDocument>())
{
}

LoadedXmlFile::~LoadedXmlFile() = default;

bool LoadedXmlFile::load(const QString &path)
{
    auto document = std::make_unique<XmlDocument>();
    document->setValidateOnParse(true);
    document->setResolveExternals(false);
    if (!document->load(path)) {
        const XmlParseError &error = document->parseError();
        dialogs().msgBox(QStringLiteral("error on line ") + QString::number(error.line) + QStringLiteral("\r\n") + error.srcText
                             + QStringLiteral("\r\n\r\n") + error.reason + QStringLiteral("\r\n"),
                         Dialogs::Critical);
        return false;
    }
    m_document = std::move(document);
    m_path = path;
    m_loaded = !m_document->documentElement().isNull();
    return m_loaded;
}

XmlNode LoadedXmlFile::root() const
{
    return m_document->documentElement();
}

void LoadedXmlFile::save()
{
    // The file is replaced in one step, which would pass over a read-only
    // file: refuse it as writing into it would be refused.
    QString error;
    if (FileAttributes::isReadOnly(m_path))
        throw StoreError(StoreError::FileError, QStringLiteral("Permission denied: ") + m_path);
    if (!StagedRewrite::save(*m_document, m_path, &error))
        throw StoreError(StoreError::FileError, error);
}
