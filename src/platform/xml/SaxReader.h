#pragma once

#include "platform/xml/XmlParseError.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class InputSource;
XERCES_CPP_NAMESPACE_END

class SaxContentHandler;
class SaxDeclHandler;
class SaxErrorHandler;
class SaxEventAdapter;
class SaxLexicalHandler;
class SaxParser;

// A streaming XML reader: parses a file and passes its events to the
// handlers set (none is required; handlers are not owned).
//
// Never validates, never loads an external document type, never touches a
// network; entity expansion is limited (a "billion laughs" document fails
// with a fatal error). Namespaces are processed; namespace declarations are
// not reported as attributes. System identifiers reach the declaration
// handler as written in the file.
//
// External general entities: with setExternalGeneralEntities(true) a
// reference is expanded in place (startEntity, its content, endEntity),
// provided the entity's system identifier is a relative path naming a plain
// file inside the folder of the document being parsed; an absolute path, a
// ".." step or a URL is refused with a fatal error and nothing is read.
// With false (the default) every external general entity reference in
// content arrives as skippedEntity(name) and no file is opened.
//
// An exception thrown by a handler ends the parse and passes to the caller
// of parseURL.
//
// With setDocumentOffsets(true) a handler can ask, during an event, where in
// the document file the event ends (documentOffset), to find an element's
// own bytes in the file.
class SaxReader
{
public:
    SaxReader();
    ~SaxReader();
    SaxReader(const SaxReader &) = delete;
    SaxReader &operator=(const SaxReader &) = delete;

    void setContentHandler(SaxContentHandler *handler) { m_content = handler; }
    void setLexicalHandler(SaxLexicalHandler *handler) { m_lexical = handler; }
    void setDeclHandler(SaxDeclHandler *handler) { m_decl = handler; }
    void setErrorHandler(SaxErrorHandler *handler) { m_error = handler; }

    // The standard feature "external-general-entities".
    void setExternalGeneralEntities(bool expand) { m_expandExternal = expand; }
    bool externalGeneralEntities() const { return m_expandExternal; }

    // Off by default: keeping offsets costs every character a little.
    void setDocumentOffsets(bool on) { m_offsets = on; }
    // During an event of a parse with offsets: the offset in bytes into the
    // document file's text (after any byte-order mark) just past the event's
    // own text; -1 inside an entity's text, or without offsets.
    qint64 documentOffset() const;

    // Parses the file at path. True when it was read to its end without a
    // fatal error; false after the error handler's fatalError.
    bool parseURL(const QString &path);
    // Parses bytes read from the file at path (its encoding told by its
    // byte-order mark or declaration, as a file's), as parseURL would parse
    // that file: the path names it in errors and its folder holds its entities.
    bool parseBytes(const QByteArray &bytes, const QString &path);
    // The fatal error of the last parse (errorCode 0 when there was none).
    const XmlParseError &lastError() const { return m_lastError; }

private:
    bool parse(const XERCES_CPP_NAMESPACE::InputSource &input, const QString &absolute);

    SaxContentHandler *m_content = nullptr;
    SaxLexicalHandler *m_lexical = nullptr;
    SaxDeclHandler *m_decl = nullptr;
    SaxErrorHandler *m_error = nullptr;
    bool m_expandExternal = false;
    bool m_offsets = false;
    XmlParseError m_lastError;
    // The parse under way, for documentOffset.
    const SaxParser *m_parser = nullptr;
    const SaxEventAdapter *m_events = nullptr;
};
