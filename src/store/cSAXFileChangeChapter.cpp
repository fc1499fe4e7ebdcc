#include "store/cSAXFileChangeChapter.h"

#include "store/StructureCommand.h"

// Passes the chapter commands as the replace, cut and three insert codes.
cSAXFileChangeChapter::cSAXFileChangeChapter()
    : cSAXFileChange({ReplaceChapter, DeleteChapter, InsertChapterBefore, InsertChapterAfter, InsertChapterInto})
{
}
