#pragma once

#include <QtGlobal>

// The codes of the main window's structure commands, which the rewrite
// filters take as their action. 11 retitles a top-level chapter and, as
// an action of cSAXFileChangeChapter and cSAXBookHandler, means replace.
enum StructureCommand : qint32 {
    SaveTopic = 1,
    DeleteTopic = 2,
    InsertTopicBefore = 3,
    InsertTopicAfter = 4,
    InsertTopicInto = 5,
    DeleteChapter = 6,
    InsertChapterBefore = 7,
    InsertChapterAfter = 8,
    InsertChapterInto = 9,
    RetitleSubchapter = 10,
    RetitleChapter = 11,
    ReplaceChapter = 11,
};
