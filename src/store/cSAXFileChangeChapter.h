#pragma once

#include "store/cSAXFileChange.h"

// Replaces (11), deletes (6) or inserts (7 before, 8 after, 9 as last
// child) a subchapter in a chapter file. For 9 into a top-level chapter
// CutElement is "chapter" with the empty identifier.
class cSAXFileChangeChapter : public cSAXFileChange
{
public:
    cSAXFileChangeChapter();
    void SubID(const QString &id) { setIdentifier(id); }
};
