/*
 * Resolves every external reference of a parse. The kept document type gets an empty source;
 * anything that is not an external entity, or is the external document type, is refused; without
 * expand an entity reads as empty; otherwise the file is opened only when it lies inside the
 * document's canonical folder. A refusal is thrown as RefusedEntity with the reason and the
 * position of the reference. Each file opened is passed to noteFileRead first.
 */
#include "platform/xml/FolderEntityResolver.h"

#include "platform/fs/FileReads.h"
#include "platform/xml/XercesSupport.h"

#include <QDir>
#include <QFileInfo>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;
using XercesSupport::toXMLCh;

namespace {

// A relative path of plain steps: no scheme or drive, no root, no "..".
bool isPlainRelativePath(const QString &systemId)
{
    // Backslashes and NUL characters are refused outright rather than interpreted.
    if (systemId.isEmpty() || systemId.startsWith(u'/') || systemId.contains(u'\\') || systemId.contains(QChar(0)))
        return false;
    const QStringList steps = systemId.split(u'/');
    // A colon in the first step marks a scheme or drive ("http:", "C:"). "chapters/one.xml"
    // passes; "../one.xml" and "a/../b.xml" do not.
    return !steps.first().contains(u':') && !steps.contains(QStringLiteral(".."));
}

InputSource *emptySource(const XMLCh *systemId)
{
    // A zero-length buffer under the entity's own system identifier; adoptBuffer false, so the
    // literal is never freed.
    auto *source = new MemBufInputSource(reinterpret_cast<const XMLByte *>(""), 0, systemId, false);
    source->setEncoding(XMLUni::fgUTF8EncodingString);
    return source;
}

} // namespace

FolderEntityResolver::FolderEntityResolver(const QString &documentPath, bool expand, const QString &externalDtd,
                                           const QString &keptDtd)
    : m_expand(expand)
    , m_externalDtd(externalDtd)
    , m_keptDtd(keptDtd)
{
    if (!documentPath.isEmpty())
        m_folder = QFileInfo(documentPath).absoluteDir().canonicalPath();
}

InputSource *FolderEntityResolver::resolveEntity(XMLResourceIdentifier *resource)
{
    const QString systemId = toQString(resource->getSystemId());
    // The parser looks its rules up by this name; nothing is read.
    if (!m_keptDtd.isEmpty() && systemId == m_keptDtd)
        return emptySource(resource->getSystemId());
    QString why;
    // Order matters: the external document type is refused even without expand, while other
    // entities then read as empty.
    if (resource->getResourceIdentifierType() != XMLResourceIdentifier::ExternalEntity)
        why = QStringLiteral("only entities are read");
    else if (!m_externalDtd.isEmpty() && systemId == m_externalDtd)
        why = QStringLiteral("external document types are not loaded");
    else if (!m_expand)
        return emptySource(resource->getSystemId());
    else {
        const QString file = fileInsideFolder(systemId, &why);
        if (!file.isEmpty()) {
            noteFileRead(file);
            return new LocalFileInputSource(toXMLCh(file));
        }
    }

    RefusedEntity refused;
    refused.message = QStringLiteral("The external entity \"%1\" is refused: %2.").arg(systemId, why);
    // The locator may be missing; the position then keeps its defaults.
    if (const Locator *locator = resource->getLocator()) {
        refused.locator.lineNumber = int(locator->getLineNumber());
        refused.locator.columnNumber = int(locator->getColumnNumber());
        refused.locator.systemId = toQString(locator->getSystemId());
    }
    throw refused;
}

QString FolderEntityResolver::fileInsideFolder(const QString &systemId, QString *why) const
{
    // Text has no folder, so no relative path can be resolved against one.
    if (m_folder.isEmpty()) {
        *why = QStringLiteral("a document read from text has no folder to read files from");
        return {};
    }
    if (!isPlainRelativePath(systemId)) {
        *why = QStringLiteral("only files inside the document's folder are read");
        return {};
    }
    const QFileInfo info(m_folder + u'/' + systemId);
    // A name of the folder (canonical) that is no link is canonical itself:
    // not resolved step by step for every chapter of a book.
    const bool ownName = !systemId.contains(u'/') && !m_folder.endsWith(u'/') && !info.isSymLink();
    // canonicalFilePath resolves links and ".", and is empty for a missing file, which then fails
    // the prefix test.
    const QString file = ownName ? info.filePath() : info.canonicalFilePath();
    // The trailing slash keeps a sibling folder such as "/docs-old" from passing for "/docs"; a
    // link leading out fails here too.
    if (!info.isFile() || !file.startsWith(m_folder + u'/')) {
        if (!info.exists())
            *why = QStringLiteral("the file does not exist");
        else if (info.isDir())
            *why = QStringLiteral("it is a folder, not a file");
        else
            *why = QStringLiteral("only files inside the document's folder are read");
        return {};
    }
    return file;
}
