/*
 * Holds one XML document loaded from a path and writes it back in place. load and change both go
 * through parse, which validates and leaves external entities unresolved. load replaces the held
 * document only when parsing succeeds. change re-reads the file's current state, lets the caller's
 * function edit it, and saves when that function reports a change. save refuses read-only files
 * and writes through StagedRewrite.
 */
#include "store/LoadedXmlFile.h"

#include "platform/dialogs/AfterLocks.h"
#include "platform/fs/FileAttributes.h"
#include "platform/xml/XmlDocument.h"
#include "store/SingleFileWrite.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"

LoadedXmlFile::LoadedXmlFile() : m_document(std::make_unique<XmlDocument>())
{
}

LoadedXmlFile::~LoadedXmlFile() = default;

std::unique_ptr<XmlDocument> LoadedXmlFile::parse(const QString &path, QString &error)
{
    auto document = std::make_unique<XmlDocument>();
    document->setValidateOnParse(true);
    document->setResolveExternals(false);
    if (document->load(path))
        return document;
    const XmlParseError &parseError = document->parseError();
    error = QStringLiteral("error on line ") + QString::number(parseError.line) + QStringLiteral("\r\n") + parseError.srcText
            + QStringLiteral("\r\n\r\n") + parseError.reason + QStringLiteral("\r\n");
    return nullptr;
}

bool LoadedXmlFile::load(const QString &path, const QString &projectFile)
{
    QString error;
    std::unique_ptr<XmlDocument> document = parse(path, error);
    if (!document) {
        AfterLocks::msgBox(error, Dialogs::Critical);
        return false;
    }
    m_document = std::move(document);
    m_path = path;
    m_projectFile = projectFile;
    // A document that parsed but has no root element is still kept as the held one, yet load
    // returns false.
    m_loaded = !m_document->documentElement().isNull();
    return m_loaded;
}

void LoadedXmlFile::change(const std::function<bool()> &apply)
{
    // The write guard lives until change returns, so the re-read, apply and save all happen under
    // it.
    const SingleFileWrite write(m_projectFile, m_path);
    if (const QString refusal = write.refusal(); !refusal.isEmpty())
        throw StoreError(StoreError::FileError, refusal);
    QString error;
    // The document is read through currentOf rather than from m_path directly, so the edit starts
    // from the file as a staged change has left it, when there is one.
    std::unique_ptr<XmlDocument> now = parse(StagedRewrite::currentOf(m_path), error);
    if (!now)
        throw StoreError(StoreError::FileError, m_path + QStringLiteral(": ") + error);
    if (now->documentElement().isNull())
        throw StoreError(StoreError::FileError, m_path + QStringLiteral(": no root element"));
    // The held document is replaced before apply runs, so it keeps the re-read content even when
    // apply returns false or throws.
    m_document = std::move(now);
    if (apply())
        save();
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
