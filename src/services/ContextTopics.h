#pragma once

#include "platform/xml/SaxContentHandler.h"

#include <QMap>
#include <QString>
#include <optional>

// The topic each context-help number of a book is assigned to, read from
// the topics' context records (the last record of a number wins).
class ContextTopics : public SaxContentHandler
{
public:
    using Topics = QMap<qint32, QString>;

    // The book with its chapters; nothing when it could not be read (the
    // parse error has been shown).
    static std::optional<Topics> read(const QString &bookFile);

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    Topics m_topics;
    QString m_topic;
    bool m_inContext = false;
    bool m_inNumber = false;
    QString m_number;
};
