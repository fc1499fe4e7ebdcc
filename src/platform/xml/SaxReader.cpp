/*
 * Runs one streamed parse of a file or of bytes in memory, building a fresh adapter, entity
 * resolver and parser for each call. Both entry points make the path absolute, so the resolver and
 * error places use absolute file names. During the parse, m_parser and m_events point at these
 * stack objects so that documentOffset can answer; both are cleared before return. The first fatal
 * error is copied to m_lastError and decides the result.
 */
#include "platform/xml/SaxReader.h"

#include "platform/fs/FileReads.h"
#include "platform/xml/FolderEntityResolver.h"
#include "platform/xml/SaxEventAdapter.h"
#include "platform/xml/SaxParser.h"
#include "platform/xml/XercesSupport.h"

#include <QFileInfo>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

SaxReader::SaxReader() = default;
SaxReader::~SaxReader() = default;

bool SaxReader::parseURL(const QString &path)
{
    XercesSupport::initialize();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    noteFileRead(absolute);
    return parse(LocalFileInputSource(XercesSupport::toXMLCh(absolute)), absolute);
}

bool SaxReader::parseBytes(const QByteArray &bytes, const QString &path)
{
    XercesSupport::initialize();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The path serves as the system id, so error places name it even though the bytes are not read
    // from that file.
    MemBufInputSource input(reinterpret_cast<const XMLByte *>(bytes.constData()), XMLSize_t(bytes.size()),
                            XercesSupport::toXMLCh(absolute), false);
    // bytes outlive the parse: no copy of them.
    input.setCopyBufToStream(false);
    return parse(input, absolute);
}

bool SaxReader::parse(const InputSource &input, const QString &absolute)
{
    SaxEventAdapter events(m_content, m_lexical, m_decl, m_expandExternal);
    FolderEntityResolver resolver(absolute, m_expandExternal);
    SaxParser parser(events, resolver, m_error);
    parser.setFeature(XMLUni::fgXercesCalculateSrcOfs, m_offsets);
    m_parser = &parser;
    m_events = &events;
    try {
        parser.parse(input);
    } catch (const RefusedEntity &refused) {
        parser.reportFatal(refused.locator, refused.message, refused.errorCode);
    } catch (const XMLException &e) {
        // Xerces exceptions carry no place here, so the adapter's current locator supplies it.
        parser.reportFatal(events.locator(), XercesSupport::toQString(e.getMessage()),
                           XercesSupport::errorCode(e.getCode(), XMLUni::fgExceptDomain));
    }
    m_parser = nullptr;
    m_events = nullptr;
    m_lastError = parser.fatal();
    return !m_lastError.failed();
}

qint64 SaxReader::documentOffset() const
{
    // Answers -1 when offsets were not asked for, outside a parse, or while the parser reads an
    // entity's text, where the offset would not be one into the document.
    if (!m_offsets || !m_parser || m_events->inEntity())
        return -1;
    return qint64(m_parser->getSrcOffset());
}
