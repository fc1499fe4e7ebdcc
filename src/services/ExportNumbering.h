#pragma once

#include "store/StoreError.h"

#include <QList>
#include <QString>
#include <functional>

class StagedRewrite;
class TopicBatch;

// Gives every block of one language in the exported topics its
// translation identifier, chapter file by chapter file: each file is read
// once for all its topics and staged once into the export's change, or not
// at all when every block of its topics was numbered already.
class ExportNumbering
{
public:
    // A topic of the book tree and the chapter file that holds it.
    struct Topic
    {
        QString id;
        QString chapterFile;
    };
    // Called after each chapter file with the topics done so far.
    using Progress = std::function<void(int done)>;

    // language: the blocks numbered (the main language); the rewritten
    // chapter files go into change, which the caller commits.
    ExportNumbering(StagedRewrite &change, const QString &language);

    // Numbers the topics (in book tree order). Raises StoreError when a
    // chapter file cannot be read or staged or a topic is missing or does
    // not load; the change is then not to be committed. A file that does
    // not parse raises ParseErrorShown: the user has seen its parse error.
    void run(const QList<Topic> &topics, const Progress &progress = {});

    int rewrittenFiles() const { return m_rewrittenFiles; }
    int numberedTopics() const { return m_numberedTopics; }

private:
    void numberFile(const QString &chapterFile, const QStringList &ids);
    static StoreError parseErrorShown(const QString &chapterFile);
    // The topic's text with its blocks numbered; empty when nothing was added.
    QString numbered(const TopicBatch &batch, const QString &id) const;

    StagedRewrite &m_change;
    QString m_language;
    int m_rewrittenFiles = 0;
    int m_numberedTopics = 0;
};
