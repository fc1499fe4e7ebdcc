#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "store/ElementMatch.h"

#include <QString>

// Collects the titles of every language of one book, chapter or subchapter
// as XML text, for the title dialog: the element's own title children with
// their attributes, echoed by the rules of the rewrite filters. Titles of
// elements nested in it, the same name among them, are not collected. Text
// after a title up to the next start tag is collected with it. One
// extractor serves one parse.
class cSAXTitlesExtractor : public SaxContentHandler
{
public:
    // The element's "id"; empty matches the first element of the name (the
    // book, a top-level chapter).
    void ID(const QString &id) { m_match.id = id; }
    // "book", "chapter" or "subchapter".
    void CutElement(const QString &name) { m_match.name = name; }
    // The collected text; empty when nothing matched.
    QString Titles() const { return m_titles; }

    // Parses file with this extractor and a cSAXErrorHandler (external
    // entities unexpanded); false after a parse error, which the user has
    // been shown.
    bool Parse(const QString &file);

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    ElementMatch m_match;
    QString m_titles;
    int m_level = 0; // open elements of the match, itself included; 0 outside it
    bool m_echoing = false;
};
