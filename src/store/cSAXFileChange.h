#pragma once

#include "store/ElementMatch.h"
#include "store/cSAXChapterFilter.h"

// Replaces, cuts or inserts one element of a chapter file in one streaming
// pass. The element is found by CutElement and its identifier; the text of
// xmlIn is written unchanged where the action puts it. The topic and the
// subchapter filters differ only in their action codes.
class cSAXFileChange : public cSAXChapterFilter
{
public:
    void xmlIn(const QString &xml) { m_insert = xml; }
    void Action(qint32 action) { m_action = action; }
    void CutElement(const QString &name) { m_match.name = name; }

    bool Changed() const override { return m_changed; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

protected:
    // The action codes a filter answers to; any other makes it copy the file.
    struct Codes
    {
        qint32 replace;
        qint32 cut;
        qint32 insertBefore;
        qint32 insertAfter;
        qint32 insertLastChild;
    };

    explicit cSAXFileChange(const Codes &codes);
    void setIdentifier(const QString &id) { m_match.id = id; }

private:
    enum Kind { None, Replace, Cut, InsertBefore, InsertAfter, InsertLastChild };
    Kind kind() const;

    Codes m_codes;
    ElementMatch m_match;
    QString m_insert;
    qint32 m_action = 0;
    bool m_writing = true;
    bool m_found = false;
    int m_depth = 0;
    bool m_changed = false;
};
