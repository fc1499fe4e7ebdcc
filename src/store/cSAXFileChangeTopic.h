#pragma once

#include "store/cSAXFileChange.h"

// Saves (1), deletes (2) or inserts (3 before, 4 after, 5 as last child)
// a topic in a chapter file. For 5 CutElement names the subchapter (with
// its identifier) or the root "chapter" (empty identifier) to insert into.
class cSAXFileChangeTopic : public cSAXFileChange
{
public:
    cSAXFileChangeTopic();
    void TopicID(const QString &id) { setIdentifier(id); }
};
