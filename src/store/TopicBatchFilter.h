#pragma once

#include "store/cSAXChapterFilter.h"

#include <QHash>
#include <vector>

// Replaces several topics of a chapter file in one streaming pass: each
// "topic" whose identifier has a text is written as that text, and the
// rest of the file is echoed as every rewrite filter echoes it. The file
// comes out as from one topic rewrite after the other. The same pass can
// retitle the chapter and subchapters in one language, as the title
// rewrites of single elements do.
class TopicBatchFilter : public cSAXChapterFilter
{
public:
    // Topic identifier to its new XML text.
    explicit TopicBatchFilter(const QHash<QString, QString> &topics);

    // New title texts (written as they are) in language: the key "" stands
    // for the top-level chapter, other keys are subchapter identifiers.
    void Titles(const QString &language, const QHash<QString, QString> &titles);

    // True when a topic was replaced or an element to retitle was found.
    bool Changed() const override { return m_changed; }

    void startElement(const QString &namespaceURI, const QString &localName, const QString &qName,
                      const SaxAttributes &attributes) override;
    void endElement(const QString &namespaceURI, const QString &localName, const QString &qName) override;
    void characters(QStringView chars) override;

private:
    // An element being retitled: the depth it opened at and its new title.
    struct Owner
    {
        int depth;
        QString title;
    };
    // Whether the element starting is one to retitle, or its title to replace.
    void findTitle(const QString &localName, const SaxAttributes &attributes);

    QHash<QString, QString> m_topics;
    QString m_language;
    QHash<QString, QString> m_titles;
    std::vector<Owner> m_owners;
    int m_depth = 0;           // open elements echoed
    bool m_inTitle = false;    // inside a title whose text was replaced
    int m_skipDepth = 0; // inside a replaced topic: its open "topic" elements
    bool m_changed = false;
};
