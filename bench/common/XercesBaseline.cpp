#include "common/XercesBaseline.h"

#include <QtGlobal>
#include <memory>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE

namespace {

class NoEntities : public XMLEntityResolver
{
public:
    InputSource *resolveEntity(XMLResourceIdentifier *resource) override
    {
        return new MemBufInputSource(reinterpret_cast<const XMLByte *>(""), 0, resource->getSystemId(), false);
    }
};

void parseWith(const QString &path, XMLEntityResolver *resolver)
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
    reader->setXMLEntityResolver(resolver);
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
