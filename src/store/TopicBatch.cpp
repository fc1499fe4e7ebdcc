/*
 * Gathers one chapter file's topic edits. read cuts the listed topics in one extractor pass,
 * replace and retitle queue new texts, and stage writes them all in one TopicBatchFilter pass.
 */
#include "store/TopicBatch.h"

#include "store/StagedRewrite.h"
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
    // Cleared before parsing, so a failed read leaves no earlier cuts behind.
    m_read.clear();
    if (!extractor.Parse(m_chapterFile))
        return false;
    for (const QString &id : ids)
        m_read.insert(id, extractor.cut(id));
    return true;
}

void TopicBatch::retitle(const QString &language, const QString &subchapterId, const QString &xml)
{
    m_language = language;
    m_titles.insert(subchapterId, xml);
}

WorkFile::Result TopicBatch::stage(StagedRewrite &staged)
{
    if (!hasReplacements())
        return WorkFile::NotFound;
    TopicBatchFilter filter(m_replaced);
    filter.Titles(m_language, m_titles);
    return staged.stage(m_chapterFile, filter);
}
