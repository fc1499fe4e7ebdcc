#pragma once

#include "platform/xml/SaxContentHandler.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The context records of a chapter file, or of the whole book: each names
// a form and its number and stands in a topic, known here by the topic's
// identifier. Also which topics there are, and which of them have a block
// in the current language, before which records are written.
class ContextRecords : public SaxContentHandler
{
public:
    struct Record
    {
        QString topic;
        QString name;
        QString number;

        // Names compare with letter case not counting, as in the map.
        bool operator==(const Record &other) const;
    };

    // Reads the chapter file at path alone; false after a parse error,
    // which the user is shown once no lock is held.
    bool read(const QString &path);

    const QList<Record> &records() const { return m_records; }
    bool holdsTopic(const QString &id) const { return m_topics.contains(id); }
    // Whether the topic has a block in the current language.
    bool placesRecordsIn(const QString &id) const { return m_places.contains(id); }
    // The identifier of the topic being read; "" outside a topic.
    QString topic() const { return m_topic; }

    void startDocument() override;
    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;
    bool wantsText() const override { return m_text.has_value(); }

private:
    QList<Record> m_records;
    QSet<QString> m_topics;
    QSet<QString> m_places;
    QString m_topic;
    std::optional<Record> m_record;
    std::optional<QString> m_text; // of the record's "id" or "name" being read
};
