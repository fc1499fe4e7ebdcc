/*
 * Bridges Xerces SAX2 callbacks to the program's own content, lexical and declaration handlers,
 * any of which may be null. Text arrives in pieces and is gathered into m_run, which flush passes
 * on before any other event. Every forwarding call ends with told(), so the next wants() asks the
 * content handler again what it still wants. Start tags push their interned names onto m_open and
 * end tags pop them, while m_passedOver counts nested elements being passed over so that neither
 * tag is told. External entity declarations fill m_externalEntities. startEntity and endEntity
 * consult that set to skip an unexpanded entity, or to check through m_balance that an expanded
 * one held an element.
 */
#include "platform/xml/SaxEventAdapter.h"

#include "platform/error/VellumorError.h"
#include "platform/xml/FolderEntityResolver.h"
#include "platform/xml/ParseErrorText.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxDeclHandler.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "platform/xml/XercesAttributes.h"
#include "platform/xml/XercesSupport.h"

#include <QFileInfo>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

XERCES_CPP_NAMESPACE_USE
using XercesSupport::toQString;
using XercesSupport::view;
using XercesSupport::isNamed;

SaxEventAdapter::SaxEventAdapter(SaxContentHandler *content, SaxLexicalHandler *lexical, SaxDeclHandler *decl,
                                 bool expandExternal)
    : m_content(content)
    , m_lexical(lexical)
    , m_decl(decl)
    , m_expandExternal(expandExternal)
{
}

// Caches the three answers together, so wants() serves many events from one round of virtual
// calls. m_content must be non-null here; characters and startElement test it before they call
// wants().
void SaxEventAdapter::askWants()
{
    m_wants = {m_content->wantsText(), m_content->wantsElements(), m_content->soughtElement()};
    m_wantsKnown = true;
}

SaxLocator SaxEventAdapter::locator() const
{
    SaxLocator where;
    if (m_locator) {
        where.lineNumber = int(m_locator->getLineNumber());
        where.columnNumber = int(m_locator->getColumnNumber());
        where.systemId = toQString(m_locator->getSystemId());
    }
    return where;
}

// An empty run tells nothing and so leaves the cached wants as they are.
void SaxEventAdapter::flush()
{
    if (m_run.isEmpty())
        return;
    if (m_content)
        m_content->characters(m_run);
    told();
    m_run.resize(0); // keeps the capacity for the next run
}

// Text is kept only while no element is being passed over and the handler wants text; otherwise it
// is dropped here and never reaches flush. Nothing is told, so the cached wants stay valid across
// many pieces.
void SaxEventAdapter::characters(const XMLCh *const chars, const XMLSize_t length)
{
    XercesSupport::clearUpperVectorState();
    if (m_content && m_passedOver == 0 && wants().text)
        m_run.append(view(chars, length));
}

void SaxEventAdapter::endDocument()
{
    flush();
    if (m_content)
        m_content->endDocument();
    told();
}

void SaxEventAdapter::endElement(const XMLCh *const, const XMLCh *const, const XMLCh *const)
{
    XercesSupport::clearUpperVectorState();
    flush();
    // Counted before the handler checks, so the entity check in endEntity works even with no
    // content handler.
    m_balance.elementEnded();
    if (!m_content)
        return;
    // An end tag inside passed-over content closes one level of that count, matching the increment
    // in startElement; m_open is untouched because those elements were never pushed.
    if (m_passedOver > 0) {
        --m_passedOver;
        return;
    }
    // Pops the names pushed by the matching start tag; an entry with null names stands for an
    // element left out by soughtElement, whose end is not told.
    const ElementNames names = m_open.back();
    m_open.pop_back();
    if (!names.local)
        return;
    m_content->endElement(*names.uri, *names.local, *names.qualified);
    told();
}

void SaxEventAdapter::ignorableWhitespace(const XMLCh *const chars, const XMLSize_t length)
{
    flush();
    if (m_content)
        m_content->ignorableWhitespace(view(chars, length));
    told();
}

void SaxEventAdapter::processingInstruction(const XMLCh *const target, const XMLCh *const data)
{
    flush();
    if (m_content)
        m_content->processingInstruction(toQString(target), toQString(data));
    told();
}

void SaxEventAdapter::setDocumentLocator(const Locator *const locator)
{
    m_locator = locator;
}

void SaxEventAdapter::startDocument()
{
    if (m_content)
        m_content->startDocument();
    told();
}

void SaxEventAdapter::startElement(const XMLCh *const uri, const XMLCh *const localname, const XMLCh *const qname,
                                   const Attributes &attrs)
{
    XercesSupport::clearUpperVectorState();
    flush();
    if (m_inDtd)
        endDTD(); // the parser leaves it out for a document type with no subset it read
    m_balance.elementStarted();
    if (!m_content)
        return;
    // Content the handler passes over costs it nothing, not even its names.
    if (m_passedOver > 0 || !wants().elements) {
        // Once one element is passed over, everything inside it is passed over too, whatever the
        // handler would answer, until endElement brings the count back to zero.
        ++m_passedOver;
        return;
    }
    const QStringView sought = wants().sought;
    // With "chapter" sought, a start tag named "para" is not told but still pushes an empty entry,
    // so m_open stays paired with the end tags.
    if (!sought.isEmpty() && !isNamed(localname, sought)) {
        m_open.emplace_back(); // its end tag is not told either
        return;
    }
    // Without a prefix the parser passes one buffer for both names.
    const QString &local = m_names.intern(localname);
    const QString &qualified = qname == localname ? local : m_names.intern(qname);
    const QString &namespaceUri = m_names.intern(uri);
    // The pointers stay valid for the whole parse because the name table never moves a stored
    // name.
    m_open.push_back({&namespaceUri, &local, &qualified});
    // Marks the wants stale before the call, so they are asked again whatever the handler does or
    // throws.
    told();
    try {
        m_content->startElement(namespaceUri, local, qualified, XercesAttributes(attrs));
    } catch (VellumorError &error) {
        // What a handler finds wrong in a start tag (an attribute missing)
        // is told with the file, the place and the element.
        XmlParseError place;
        // For example, "Missing attribute id" raised for element ch:sec becomes "Missing attribute
        // id in element "ch:sec"", placed at the parser's current line and column.
        place.reason = error.description() + QStringLiteral(" in element \"%1\"").arg(qualified);
        place.line = locator().lineNumber;
        place.linepos = locator().columnNumber;
        error.describeAs(describeParseError(place, QFileInfo(locator().systemId).fileName()));
        // Rethrows the same error object, now described with its place, so the caller still
        // catches a VellumorError.
        throw;
    }
}

// Prefix mappings are not passed on; handlers get each element's namespace URI with startElement
// instead.
void SaxEventAdapter::startPrefixMapping(const XMLCh *const, const XMLCh *const)
{
}

void SaxEventAdapter::endPrefixMapping(const XMLCh *const)
{
}

void SaxEventAdapter::skippedEntity(const XMLCh *const name)
{
    flush();
    if (m_content)
        m_content->skippedEntity(m_names.intern(name));
    told();
}

void SaxEventAdapter::comment(const XMLCh *const chars, const XMLSize_t length)
{
    flush();
    if (m_lexical)
        m_lexical->comment(view(chars, length));
    told();
}

void SaxEventAdapter::endCDATA()
{
    flush();
    if (m_lexical)
        m_lexical->endCDATA();
    told();
}

void SaxEventAdapter::endDTD()
{
    // Cleared so that startElement does not end the document type a second time.
    m_inDtd = false;
    if (m_lexical)
        m_lexical->endDTD();
    told();
}

void SaxEventAdapter::endEntity(const XMLCh *const name)
{
    flush();
    // The depth drops for skipped entities too, since startEntity raised it before it decided to
    // skip.
    --m_entityDepth;
    const QString &entity = m_names.intern(name);
    // The end of an entity that startEntity did not expand is swallowed: the handler heard of it
    // only as skippedEntity.
    if (!m_skipping.isEmpty() && entity == m_skipping) {
        m_skipping.clear();
        return;
    }
    QString file;
    // A chapter file of no element (empty, or a byte-order mark alone) would
    // leave its chapter out of the book without a word.
    if (m_externalEntities.contains(entity) && !m_balance.entityEnded(&file))
        throw RefusedEntity{{1, 1, file}, QStringLiteral("The file is empty: it holds no element."), XercesSupport::kEmptyFile};
    if (m_lexical)
        m_lexical->endEntity(entity);
    told();
}

void SaxEventAdapter::startCDATA()
{
    flush();
    if (m_lexical)
        m_lexical->startCDATA();
    told();
}

void SaxEventAdapter::startDTD(const XMLCh *const name, const XMLCh *const publicId, const XMLCh *const systemId)
{
    // Set so that the first start tag can close a document type the parser never ended.
    m_inDtd = true;
    if (m_lexical)
        m_lexical->startDTD(toQString(name), toQString(publicId), toQString(systemId));
    told();
}

void SaxEventAdapter::startEntity(const XMLCh *const name)
{
    flush();
    // Raised before any early return, so inEntity() is true even inside a skipped entity, which
    // matches the decrement in endEntity.
    ++m_entityDepth;
    const QString &entity = m_names.intern(name);
    // With expansion off, an external entity is told as skipped and its name is kept in
    // m_skipping, so that its endEntity is dropped.
    if (!m_expandExternal && m_externalEntities.contains(entity)) {
        m_skipping = entity;
        if (m_content)
            m_content->skippedEntity(entity);
        told();
        return;
    }
    // The parser reads the entity's file from here on.
    if (m_externalEntities.contains(entity))
        m_balance.entityStarted(m_locator ? toQString(m_locator->getSystemId()) : QString());
    if (m_lexical)
        m_lexical->startEntity(entity);
    told();
}

void SaxEventAdapter::elementDecl(const XMLCh *const name, const XMLCh *const model)
{
    if (m_decl)
        m_decl->elementDecl(toQString(name), toQString(model));
    told();
}

void SaxEventAdapter::attributeDecl(const XMLCh *const eName, const XMLCh *const aName, const XMLCh *const type,
                                    const XMLCh *const mode, const XMLCh *const value)
{
    if (!m_decl)
        return;
    // Xerces names the mode of a declaration with a plain default "null".
    const QString modeText = XMLString::equals(mode, XMLUni::fgNullString) ? QString() : toQString(mode);
    m_decl->attributeDecl(toQString(eName), toQString(aName), toQString(type), modeText, toQString(value));
    told();
}

void SaxEventAdapter::internalEntityDecl(const XMLCh *const name, const XMLCh *const value)
{
    if (m_decl)
        m_decl->internalEntityDecl(toQString(name), toQString(value));
    told();
}

void SaxEventAdapter::externalEntityDecl(const XMLCh *const name, const XMLCh *const publicId, const XMLCh *const systemId)
{
    const QString &entity = m_names.intern(name);
    // Recorded whether or not a decl handler is set, since startEntity and endEntity rely on this
    // set to recognise external entities.
    m_externalEntities.insert(entity);
    if (m_decl)
        m_decl->externalEntityDecl(entity, toQString(publicId), toQString(systemId));
    told();
}
