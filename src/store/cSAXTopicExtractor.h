#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"
#include "store/ElementMatch.h"

// Cuts one element (a topic, or a subchapter with everything in it) out of
// a chapter file as XML text, echoed by the rules of the rewrite filters.
// One extractor serves one parse.
class cSAXTopicExtractor : public SaxContentHandler, public SaxLexicalHandler
{
public:
    void CutElement(const QString &name) { m_match.name = name; }
    // The element from its start tag to its end tag, on one line; the empty
    // string when no element of that name and identifier was read.
    QString xmlOutput() const { return m_output; }
    void TopicID(const QString &id) { m_match.id = id; }

    // Parses chapterFile with this extractor and a cSAXErrorHandler; false
    // after a parse error (which the user has been shown).
    bool Parse(const QString &chapterFile);

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    ElementMatch m_match;
    QString m_output;
    bool m_copying = false;
    int m_depth = 0;
};
