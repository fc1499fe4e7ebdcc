#pragma once

#include "store/cSAXFileChangeChapterUpdate.h"

// Translator's rewrite of one chapter or subchapter title in the target
// language is the store's title filter with that language.
using cSAXChapterSaver = cSAXFileChangeChapterUpdate;
