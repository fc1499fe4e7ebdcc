/*
 * Rebuilds the book file as text in m_buffer: startDocument writes the XML declaration, the DTD
 * callbacks echo the internal subset, and the content callbacks echo the elements. Chapter
 * entities stay unexpanded, so each chapter's declaration reaches externalEntityDecl and each
 * reference reaches skippedEntity. Both pass their old text to place, which acts according to
 * m_command. Insertion into the book has no anchor chapter, so endDTD and the end of the book
 * element add the new pair there instead.
 */
#include "store/cSAXBookHandler.h"

#include "platform/xml/XmlEcho.h"
#include "store/StructureCommand.h"

void cSAXBookHandler::startDocument()
{
    m_buffer = QStringLiteral("<?xml version=\"1.0\"?>");
    m_declarationDone = false;
    m_referenceDone = false;
}

void cSAXBookHandler::startDTD(const QString &name, const QString &, const QString &)
{
    m_buffer += QLatin1String("<!DOCTYPE ") + name + QLatin1String(" [");
}

void cSAXBookHandler::endDTD()
{
    // The new entity goes last in the internal subset, just before "]>" closes it.
    if (m_command == InsertChapterInto) {
        m_buffer += newDeclaration();
        m_declarationDone = true;
    }
    m_buffer += QLatin1String("]>");
}

void cSAXBookHandler::elementDecl(const QString &name, const QString &model)
{
    m_buffer += QLatin1String("<!ELEMENT ") + name + QLatin1Char(' ') + model + QLatin1Char('>');
}

// A default or fixed value (never in a book file) is written after the mode.
void cSAXBookHandler::attributeDecl(const QString &elementName, const QString &attributeName, const QString &type,
                                    const QString &mode, const QString &value)
{
    QString defaults = mode;
    // Example: mode #FIXED with value a gives #FIXED "a". An empty mode gives only the quoted
    // value, with no leading space. A null value leaves the mode as it is.
    if (!value.isNull())
        defaults += (mode.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('"')
            + XmlEcho::escapeAttribute(value) + QLatin1Char('"');
    m_buffer += QLatin1String("<!ATTLIST ") + elementName + QLatin1Char(' ') + attributeName + QLatin1Char(' ')
        + type + QLatin1Char(' ') + defaults + QLatin1Char('>');
}

void cSAXBookHandler::externalEntityDecl(const QString &name, const QString &, const QString &systemId)
{
    const QString old = declaration(name, systemId);
    QString out;
    m_declarationDone |= place(name, old, newDeclaration(), &out);
    m_buffer += out;
}

void cSAXBookHandler::startElement(const QString &, const QString &localName, const QString &,
                                   const SaxAttributes &attributes)
{
    XmlEcho::appendStartTag(m_buffer, localName, attributes);
}

void cSAXBookHandler::endElement(const QString &, const QString &localName, const QString &)
{
    // The reference goes before the book's end tag, so the new chapter becomes its last child.
    if (localName == QLatin1String("book") && m_command == InsertChapterInto) {
        m_buffer += newReference();
        m_referenceDone = true;
    }
    XmlEcho::appendEndTag(m_buffer, localName);
}

void cSAXBookHandler::characters(QStringView chars)
{
    XmlEcho::appendText(m_buffer, chars);
}

void cSAXBookHandler::skippedEntity(const QString &name)
{
    QString out;
    // A skipped entity is an unexpanded chapter reference, and it is rewritten the same way as its
    // declaration.
    m_referenceDone |= place(name, XmlEcho::entityReference(name), newReference(), &out);
    m_buffer += out;
}

bool cSAXBookHandler::place(const QString &name, const QString &old, const QString &fresh, QString *out) const
{
    // Deletion is keyed on m_newChapter, and it empties both the declaration and the reference.
    if (name == m_newChapter && m_command == DeleteChapter) {
        *out = QString();
        return true;
    }
    // Example: for InsertChapterAfter with current c2 and new c5, c2's text is followed by c5's.
    // Any other name or command keeps the old text and returns false.
    if (name == m_currentChapter) {
        switch (m_command) {
        case InsertChapterAfter:
            *out = old + fresh;
            return true;
        case InsertChapterBefore:
            *out = fresh + old;
            return true;
        case ReplaceChapter:
            *out = fresh;
            return true;
        default:
            break;
        }
    }
    *out = old;
    return false;
}

QString cSAXBookHandler::declaration(const QString &name, const QString &systemId)
{
    return QLatin1String("<!ENTITY ") + name + QLatin1String(" SYSTEM \"") + systemId + QLatin1String("\">");
}

QString cSAXBookHandler::newDeclaration() const
{
    return declaration(m_newChapter, m_fileName);
}

QString cSAXBookHandler::newReference() const
{
    return XmlEcho::entityReference(m_newChapter);
}
