/*
 * Groups the topics by chapter file, keeping the order in which files first appear. Each file's
 * topics are then read together in one TopicBatch, and every "onelang" block of m_language is
 * renumbered through TransIds. A file is staged once into the shared StagedRewrite, and only when
 * some topic gained identifiers. Failures become StoreError: a parse failure is ParseErrorShown, a
 * write failure carries the change's error string, and any other unstaged result reports the file
 * as changed. The counters grow by one per rewritten topic and per staged file.
 */
#include "services/ExportNumbering.h"

#include "platform/xml/XmlDocument.h"
#include "store/StagedRewrite.h"
#include "store/StoreError.h"
#include "store/TopicBatch.h"
#include "store/TransIds.h"

ExportNumbering::ExportNumbering(StagedRewrite &change, const QString &language)
    : m_change(change)
    , m_language(language)
{
}

void ExportNumbering::run(const QList<Topic> &topics, const Progress &progress)
{
    QStringList files;
    QHash<QString, QStringList> idsOf;
    for (const Topic &topic : topics) {
        // A file enters files only with its first topic, while idsOf collects all of its topics.
        // Topics [a in x, b in y, c in x] give files [x, y] and x mapped to [a, c].
        if (!idsOf.contains(topic.chapterFile))
            files << topic.chapterFile;
        idsOf[topic.chapterFile] << topic.id;
    }
    int done = 0;
    for (const QString &file : std::as_const(files)) {
        numberFile(file, idsOf.value(file));
        // Progress is counted in topics, so the example above reports 2 after x and then 3 after
        // y.
        done += int(idsOf.value(file).size());
        if (progress)
            progress(done);
    }
}

void ExportNumbering::numberFile(const QString &chapterFile, const QStringList &ids)
{
    TopicBatch batch(chapterFile);
    if (!batch.read(ids))
        throw parseErrorShown(chapterFile);
    for (const QString &id : ids) {
        const QString xml = numbered(batch, id);
        if (!xml.isEmpty()) {
            batch.replace(id, xml);
            ++m_numberedTopics;
        }
    }
    if (!batch.hasReplacements())
        return;
    const WorkFile::Result staged = batch.stage(m_change);
    // A failure for which the change has no error string is taken to be the batch's own parse
    // failure.
    if (staged == WorkFile::Failed && m_change.errorString().isEmpty())
        throw parseErrorShown(chapterFile);
    // A write failure's reason names the file and the system's words.
    if (staged == WorkFile::Failed)
        throw StoreError(StoreError::FileError, m_change.errorString());
    // Any result other than Staged or Failed is reported as the file having changed since it was
    // read.
    if (staged != WorkFile::Staged)
        throw StoreError(StoreError::FileError,
                         QStringLiteral("The chapter file \"%1\" changed while its topics were numbered!").arg(chapterFile));
    ++m_rewrittenFiles;
}

StoreError ExportNumbering::parseErrorShown(const QString &chapterFile)
{
    return StoreError(StoreError::ParseErrorShown, QStringLiteral("The chapter file \"%1\" cannot be read!").arg(chapterFile));
}

// Only the language's blocks are loaded as documents; the rest of the
// topic keeps its text, which is what writing the whole topic document
// would give.
QString ExportNumbering::numbered(const TopicBatch &batch, const QString &id) const
{
    const QString text = batch.topicXml(id);
    if (text.isEmpty())
        throw StoreError(StoreError::FileError,
                         QStringLiteral("The topic \"%1\" of \"%2\" cannot be read!").arg(id, batch.chapterFile()));
    QString result;
    qsizetype copied = 0;
    int added = 0;
    // Only "onelang" children of m_language are handled. The text before each one is copied
    // unchanged, then the block is reloaded as a document, numbered and appended in its serialized
    // form. copied marks where the original text resumes.
    for (const cSAXTopicExtractor::Child &child : batch.children(id)) {
        if (child.name != QLatin1String("onelang") || child.lang != m_language)
            continue;
        XmlDocument block;
        if (!block.loadXML(text.mid(child.from, child.to - child.from)))
            throw StoreError(StoreError::FileError,
                             QStringLiteral("The topic \"%1\" of \"%2\" cannot be read!").arg(id, batch.chapterFile()));
        added += TransIds::assign(block.documentElement()).added;
        result.append(QStringView(text).mid(copied, child.from - copied)).append(block.documentElement().xml());
        copied = child.to;
    }
    // With blocks at [10,50) and [80,120), the result is text[0,10), block one, text[50,80), block
    // two, then text from 120 on. If no identifier was added, the empty result makes numberFile
    // skip the topic.
    return added ? result.append(QStringView(text).mid(copied)) : QString();
}
