/*
 * Stages an element's move as two rewrites of one StagedRewrite: first a cut from its chapter
 * file, then an insertion of its stored text at the target, each done by a freshly set up SAX
 * change filter.
 */
#include "store/ElementMove.h"

#include "store/StagedRewrite.h"
#include "store/StructureCommand.h"
#include "store/cSAXFileChangeChapter.h"
#include "store/cSAXFileChangeTopic.h"

namespace ElementMove {

namespace {

// The topic filter takes the topic commands' codes, the subchapter filter
// the chapter commands'.
WorkFile::Result stageChange(StagedRewrite &change, const Element &element, qint32 action, const QString &text)
{
    cSAXFileChangeTopic topics;
    topics.TopicID(element.id);
    cSAXFileChangeChapter chapters;
    chapters.SubID(element.id);
    // Codes up to InsertTopicInto go to the topic filter and larger ones to the subchapter filter;
    // both filters get the identifier, so either can be chosen.
    cSAXFileChange &filter = action <= InsertTopicInto ? static_cast<cSAXFileChange &>(topics) : chapters;
    filter.Action(action);
    filter.CutElement(element.name);
    filter.xmlIn(text);
    return change.stage(element.chapterFile, filter);
}

} // namespace

WorkFile::Result stage(StagedRewrite &change, const Element &moved, const QString &text, qint32 insert,
                       const Element &target)
{
    const qint32 cut = moved.name == QLatin1String("topic") ? DeleteTopic : DeleteChapter;
    const WorkFile::Result result = stageChange(change, moved, cut, QString());
    // The insertion is staged only once the cut is Staged; otherwise the cut's result, such as
    // NotFound, is returned as it is.
    return result == WorkFile::Staged ? stageChange(change, target, insert, text) : result;
}

} // namespace ElementMove
