#pragma once

#include "store/WorkFile.h"
#include "store/cSAXTopicExtractor.h"

#include <QHash>
#include <QString>
#include <QStringList>

class StagedRewrite;

// The topics of one chapter file that a command changes together: cut out
// in one pass, written back in one pass, so a command over many topics
// reads and writes each chapter file once. The file comes out as from one
// topic rewrite after the other, in any order.
class TopicBatch
{
public:
    explicit TopicBatch(const QString &chapterFile);

    QString chapterFile() const { return m_chapterFile; }

    // Cuts the topics of ids out of the file; false after a parse error
    // (which the user has been shown).
    bool read(const QStringList &ids);
    // A topic as cut (the topic extractor's text); "" when the file holds
    // no topic of the identifier.
    QString topicXml(const QString &id) const { return m_read.value(id).text; }
    // Where the topic's child elements (titles, blocks of each language)
    // stand in that text, so a command can change one of them alone.
    QList<cSAXTopicExtractor::Child> children(const QString &id) const { return m_read.value(id).children; }

    // The topic's text when the batch is written.
    void replace(const QString &id, const QString &xml) { m_replaced.insert(id, xml); }
    // The new text (written as it is) of the title in language of the
    // subchapter of the identifier, or of the top-level chapter for "".
    // One batch retitles in one language.
    void retitle(const QString &language, const QString &subchapterId, const QString &xml);
    bool hasReplacements() const { return !m_replaced.isEmpty() || !m_titles.isEmpty(); }

    // Stages the file's rewrite with every replaced topic into a change of
    // several files; a batch without replacements stages nothing and
    // answers NotFound.
    WorkFile::Result stage(StagedRewrite &staged);

private:
    QString m_chapterFile;
    QHash<QString, cSAXTopicExtractor::Cut> m_read;
    QHash<QString, QString> m_replaced;
    QString m_language;
    QHash<QString, QString> m_titles;
};
