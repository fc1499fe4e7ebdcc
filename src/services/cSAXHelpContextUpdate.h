#pragma once

#include "services/ContextRecordMerge.h"
#include "store/cSAXChapterFilter.h"

#include <optional>

// Rewrites a chapter file with the context records of a change: the
// records of the forms it drops go, wherever they stand in a topic, and
// each topic it adds records to gets them before its first block in the
// current language, after the records it keeps there, in the change's
// order. Every other record stays as it is. One filter serves every
// chapter file in turn.
class cSAXHelpContextUpdate : public cSAXChapterFilter
{
public:
    void DataIn(const ContextRecordMerge::Change &change) { m_change = change; }

    // Whether the last parse dropped or added a record.
    bool Changed() const override { return m_changed; }

    void startDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    // A record being read: held back until its name tells whether it goes.
    struct Held
    {
        QString text;
        int depth = 0;
        std::optional<QString> name; // while its name is read
        QString named;
    };

    void writeRecords();
    void endRecord();

    ContextRecordMerge::Change m_change;
    bool m_changed = false;
    QString m_topic;            // the identifier of the topic being read
    bool m_recordsWritten = false;
    std::optional<Held> m_record;
};
