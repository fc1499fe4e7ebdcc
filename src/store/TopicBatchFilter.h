#pragma once

#include "store/cSAXChapterFilter.h"

#include <QHash>

// Replaces several topics of a chapter file in one streaming pass: each
// "topic" whose identifier has a text is written as that text, and the
// rest of the file is echoed as every rewrite filter echoes it. The file
// comes out as from one topic rewrite after the other.
class TopicBatchFilter : public cSAXChapterFilter
{
public:
    // Topic identifier to its new XML text.
    explicit TopicBatchFilter(const QHash<QString, QString> &topics);

    bool Changed() const override { return m_changed; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    QHash<QString, QString> m_topics;
    int m_skipDepth = 0; // inside a replaced topic: its open "topic" elements
    bool m_changed = false;
};
