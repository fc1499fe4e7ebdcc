#include "store/TopicBatch.h"

#include "store/TopicBatchFilter.h"

TopicBatch::TopicBatch(const QString &chapterFile)
    : m_chapterFile(chapterFile)
{
}

bool TopicBatch::read(const QStringList &ids)
{
    cSAXTopicExtractor extractor;
    extractor.CutElement(QStringLiteral("topic"));
    extractor.TopicIDs(ids);
    m_read.clear();
    if (!extractor.Parse(m_chapterFile))
        return false;
    for (const QString &id : ids)
        m_read.insert(id, extractor.cut(id));
    return true;
}

WorkFile::Result TopicBatch::write(WorkFile &work)
{
    if (m_replaced.isEmpty())
        return WorkFile::NotFound;
    TopicBatchFilter filter(m_replaced);
    return work.rewrite(m_chapterFile, filter);
}
