/*
 * Provides plain Xerces-C runs as reference costs for the benchmarks. The SAX functions share
 * parseWith, which initialises Xerces once, enables namespaces, disables validation, schema and
 * external DTD loading, and discards every event through a DefaultHandler. parseAlone adds a
 * resolver that answers every external entity with empty input, so a book file parses without
 * reading its chapters. loadAndSave builds a DOM tree and writes it back as UTF-16. Any parse
 * failure reported here ends the process.
 */
#include "common/XercesBaseline.h"

#include <QtGlobal>
#include <memory>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace {

// Answers every external entity with a zero-length buffer under that entity's own system id, so
// nothing outside the parsed file gets read. The parser takes ownership of the returned source.
class NoEntities : public EntityResolver
{
public:
    InputSource *resolveEntity(const XMLCh *const, const XMLCh *const systemId) override
    {
        return new MemBufInputSource(reinterpret_cast<const XMLByte *>(""), 0, systemId, false);
    }
};

void initialize()
{
    // The function-local static runs Initialize only on the first call, in whichever function
    // reaches it first.
    static const bool initialized = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    Q_UNUSED(initialized)
}

// The pointer refers to the QString's own UTF-16 data. It stays valid only while that string lives
// unchanged, which is why every call site passes it straight into the call that uses it.
const XMLCh *xmlCh(const QString &text)
{
    return reinterpret_cast<const XMLCh *>(text.utf16());
}

void parseWith(const QString &path, EntityResolver *resolver)
{
    initialize();
    // unique_ptr deletes the reader when parsing ends or qFatal is reached.
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setEntityResolver(resolver);
    DefaultHandler nothing;
    reader->setContentHandler(&nothing);
    reader->setErrorHandler(&nothing);
    // DefaultHandler throws on fatal errors, which lands the failure here.
    try {
        reader->parse(LocalFileInputSource(xmlCh(path)));
    } catch (const SAXParseException &error) {
        char *message = XMLString::transcode(error.getMessage());
        qFatal("plain Xerces parse of %s failed: %s", qPrintable(path), message);
    }
}

} // namespace

namespace XercesBaseline {

void parse(const QString &path)
{
    parseWith(path, nullptr);
}

void parseEach(const QStringList &paths)
{
    for (const QString &path : paths)
        parse(path);
}

void parseAlone(const QString &path)
{
    NoEntities nothing;
    parseWith(path, &nothing);
}

void loadAndSave(const QString &path, const QString &target)
{
    initialize();
    XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.parse(LocalFileInputSource(xmlCh(path)));
    if (parser.getErrorCount() != 0 || !parser.getDocument())
        qFatal("plain Xerces DOM load of %s failed", qPrintable(path));
    // "LS" asks the registry for an implementation with the Load and Save feature, which supplies
    // the serializer and the output.
    static const XMLCh ls[] = {u'L', u'S', 0};
    DOMImplementation *implementation = DOMImplementationRegistry::getDOMImplementation(ls);
    DOMLSSerializer *serializer = implementation->createLSSerializer();
    DOMLSOutput *output = implementation->createLSOutput();
    static const XMLCh utf16[] = {u'U', u'T', u'F', u'-', u'1', u'6', 0};
    output->setEncoding(utf16);
    // The file target writes the serialized UTF-16 bytes to target.
    LocalFileFormatTarget file(xmlCh(target));
    output->setByteStream(&file);
    const bool written = serializer->write(parser.getDocument(), output);
    // Both objects come from create calls, so they are released here by hand once the write is
    // done.
    output->release();
    serializer->release();
    if (!written)
        qFatal("plain Xerces DOM save of %s failed", qPrintable(target));
}

} // namespace XercesBaseline
