#include "store/StoredTopic.h"

#include "store/StructureCommand.h"
#include "store/cSAXFileChangeTopic.h"
#include "store/cSAXTopicExtractor.h"

StoredTopic::StoredTopic(const QString &chapterFile, const QString &id, const QString &element)
    : m_chapterFile(chapterFile)
    , m_id(id)
    , m_element(element)
{
}

bool StoredTopic::read()
{
    // Taken first: a change during the parse makes the text stale, never the reverse.
    const FileStamp stamp = FileStamp::of(m_chapterFile);
    cSAXTopicExtractor extractor;
    extractor.TopicID(m_id);
    extractor.CutElement(m_element);
    const bool parsed = extractor.Parse(m_chapterFile);
    m_xml = extractor.xmlOutput();
    m_stamp = parsed ? stamp : FileStamp();
    return parsed;
}

bool StoredTopic::isCurrent() const
{
    return m_stamp.matches(m_chapterFile);
}

bool StoredTopic::update()
{
    return isCurrent() || read();
}

WorkFile::Result StoredTopic::replace(WorkFile &work, const QString &xml) const
{
    cSAXFileChangeTopic filter;
    filter.TopicID(m_id);
    filter.xmlIn(xml);
    filter.Action(SaveTopic);
    filter.CutElement(m_element);
    return work.rewrite(m_chapterFile, filter);
}
