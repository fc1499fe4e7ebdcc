#pragma once

#include <QString>
#include <QStringView>

class SaxAttributes;

// The one echo of parsed XML that every streaming filter writes through.
// The reader reports predefined entities as plain characters, so the echo
// escapes text itself; its output is well formed and re-parses to the same
// text. A text run is what SaxContentHandler::characters() receives.
//
// Each form that returns a string has an append form that writes into an
// output buffer without temporary strings, for filters that echo whole files.
namespace XmlEcho {

// "&", "<", ">" as "&amp;", "&lt;", "&gt;" ("&" first, so "&lt;" becomes "&amp;lt;").
QString escapeText(QStringView text);
void appendEscapedText(QString &out, QStringView text);
// escapeText, and a carriage return as "&#13;": text of an XML document
// written to be read again, where a carriage return can only have come from a
// character reference and, written as itself, would be read as a line break.
void appendEscapedContent(QString &out, QStringView text);
// escapeText, then each double quote as "&quot;".
QString escapeAttribute(QStringView value);
void appendEscapedAttribute(QString &out, QStringView value);

// "<" localName, then ' name="value"' per attribute in reported order
// (local names, escaped values), then ">". No prefixes, no namespace declarations.
QString startTag(QStringView localName, const SaxAttributes &attributes);
void appendStartTag(QString &out, QStringView localName, const SaxAttributes &attributes);
// "</" localName ">".
QString endTag(QStringView localName);
void appendEndTag(QString &out, QStringView localName);
// "&" name ";".
QString entityReference(QStringView name);

// The text rule of a run, unescaped: a run that is exactly one TAB or one
// LF is dropped; otherwise leading characters below the blank are removed.
// Empty means: write nothing.
QString trimmedText(QStringView run);
QStringView trimmedView(QStringView run);
// trimmedText, escaped as appendEscapedContent does.
QString text(QStringView run);
void appendText(QString &out, QStringView run);

} // namespace XmlEcho
