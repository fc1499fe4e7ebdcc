#pragma once

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxLexicalHandler.h"

#include <QHash>
#include <QStringList>
#include <functional>

class SaxReader;

// Cuts one element (a topic, or a subchapter with everything in it) out of
// a chapter file as XML text, echoed by the rules of the rewrite filters;
// or, in the same one pass, several elements of the name by their
// identifiers. One extractor serves one parse.
class cSAXTopicExtractor : public SaxContentHandler, public SaxLexicalHandler
{
public:
    void CutElement(const QString &name) { m_name = name; }
    // The element from its start tag to its end tag, on one line; the empty
    // string when no element of that name and identifier was read.
    QString xmlOutput() const { return xmlOutput(m_first); }
    // The element must carry exactly this "id" ("" finds one without).
    void TopicID(const QString &id) { TopicIDs({id}); }

    // Cuts every element of these identifiers.
    void TopicIDs(const QStringList &ids);
    // The element of one of them, as xmlOutput().
    QString xmlOutput(const QString &id) const { return m_outputs.value(id).text; }

    // Where a child element of a cut element stands in its text.
    struct Child
    {
        QString name;
        QString lang; // its "lang" attribute
        qsizetype from = 0;
        qsizetype to = 0; // past its end tag
    };
    // A cut element and its child elements in document order.
    struct Cut
    {
        QString text;
        QList<Child> children;
        // Where the element's own bytes in the file end: its start tag and
        // the whole element (-1 when it came from an entity's text).
        qint64 startTagEnd = -1;
        qint64 end = -1;
    };
    Cut cut(const QString &id) const { return m_outputs.value(id); }

    // Parses chapterFile with this extractor and a cSAXErrorHandler; false
    // after a parse error (which the user has been shown).
    bool Parse(const QString &chapterFile);
    // The same for the bytes read from chapterFile.
    bool Parse(const QString &chapterFile, const QByteArray &bytes);

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    bool Parse(const std::function<bool(SaxReader &)> &parse);
    // Where the event being read ends in the file, when Parse reads it.
    qint64 offset() const;

    QString m_name;
    QString m_first;
    QHash<QString, Cut> m_outputs; // by identifier
    Cut *m_output = nullptr;       // the element being cut
    int m_level = 0;               // its open elements, itself included
    const SaxReader *m_reader = nullptr; // during Parse
};
