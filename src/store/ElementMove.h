#pragma once

#include "store/WorkFile.h"

#include <QString>

class StagedRewrite;

// A topic or subchapter moved, with all it holds, from its chapter file to
// a place in the same file or another: the element is cut from its file and
// its stored text inserted at the new place, both as stages of one change,
// so the two files change together or not at all, even across a crash.
namespace ElementMove {

// An element of a chapter file: "topic" or "subchapter" with its
// identifier, or the file's root "chapter" with an empty one.
struct Element
{
    QString chapterFile;
    QString name;
    QString id;
};

// Stages into change the cut of moved, then the insertion of text (moved's
// element as stored) by the structure command insert (InsertTopicBefore,
// InsertTopicInto, InsertChapterBefore, InsertChapterInto) at target.
// NotFound when either element is not where it is looked for.
WorkFile::Result stage(StagedRewrite &change, const Element &moved, const QString &text, qint32 insert,
                       const Element &target);

} // namespace ElementMove
