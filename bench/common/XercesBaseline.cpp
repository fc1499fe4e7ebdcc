#include "common/XercesBaseline.h"

#include <QtGlobal>
#include <memory>
#include <xercesc/framework/LocalFileInputSource.hpp>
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

class NoEntities : public EntityResolver
{
public:
    InputSource *resolveEntity(const XMLCh *const, const XMLCh *const systemId) override
    {
        return new MemBufInputSource(reinterpret_cast<const XMLByte *>(""), 0, systemId, false);
    }
};

void parseWith(const QString &path, EntityResolver *resolver)
{
    static const bool initialized = [] {
        XMLPlatformUtils::Initialize();
        return true;
    }();
    Q_UNUSED(initialized)
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, true);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setEntityResolver(resolver);
    DefaultHandler nothing;
    reader->setContentHandler(&nothing);
    reader->setErrorHandler(&nothing);
    try {
        reader->parse(LocalFileInputSource(reinterpret_cast<const XMLCh *>(path.utf16())));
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

void parseAlone(const QString &path)
{
    NoEntities nothing;
    parseWith(path, &nothing);
}

} // namespace XercesBaseline
