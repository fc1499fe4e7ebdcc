#pragma once

#include "services/cContextHelp.h"
#include "store/cSAXChapterFilter.h"

#include <QList>
#include <optional>

// Rewrites a chapter file with new context records: every old record is
// dropped, and each topic gets, before its current-language block, one
// record per entry of DataIn whose Caption is the topic's title path (the
// current-language titles of its chapter, subchapters and itself, joined
// with "\"), in list order. A topic lacking a current-language title, or
// inside an element lacking one, has no title path and gets no record.
// One filter serves every chapter file in turn.
class cSAXHelpContextUpdate : public cSAXChapterFilter
{
public:
    void DataIn(const QList<cContextHelp> &records) { m_records = records; }

    // Every parse that succeeds rewrites the file.
    bool Changed() const override { return true; }

    void startDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    // A chapter, subchapter or topic around the present point of the file.
    struct Owner
    {
        QString name;
        std::optional<QString> title; // its first non-empty current-language title
        bool recordsWritten = false;
    };

    void writeRecords();

    QList<cContextHelp> m_records;
    QList<Owner> m_owners;
    QList<QString> m_elements; // every open element, outermost first
    int m_dropping = 0;        // depth inside an old record
    std::optional<QString> m_title; // the text of a title being read
};
