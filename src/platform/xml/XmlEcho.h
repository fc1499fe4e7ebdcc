#pragma once

#include <QString>

class SaxAttributes;

// The one echo of parsed XML that every streaming filter writes through.
// The reader reports predefined entities as plain characters, so the echo
// escapes text itself; its output is well formed and re-parses to the same
// text. A text run is what SaxContentHandler::characters() receives.
namespace XmlEcho {

// "&", "<", ">" as "&amp;", "&lt;", "&gt;" ("&" first, so "&lt;" becomes "&amp;lt;").
QString escapeText(const QString &text);
// escapeText, then each double quote as "&quot;".
QString escapeAttribute(const QString &value);

// "<" localName, then ' name="value"' per attribute in reported order
// (local names, escaped values), then ">". No prefixes, no namespace declarations.
QString startTag(const QString &localName, const SaxAttributes &attributes);
// "</" localName ">".
QString endTag(const QString &localName);
// "&" name ";".
QString entityReference(const QString &name);

// The text rule of a run, unescaped: a run that is exactly one TAB or one
// LF is dropped; otherwise leading characters below the blank are removed.
// Empty means: write nothing.
QString trimmedText(const QString &run);
// trimmedText, escaped for element content.
QString text(const QString &run);

} // namespace XmlEcho
