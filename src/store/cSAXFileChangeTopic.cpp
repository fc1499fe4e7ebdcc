#include "store/cSAXFileChangeTopic.h"

#include "store/StructureCommand.h"

// Passes the topic commands as the replace, cut and three insert codes.
cSAXFileChangeTopic::cSAXFileChangeTopic()
    : cSAXFileChange({SaveTopic, DeleteTopic, InsertTopicBefore, InsertTopicAfter, InsertTopicInto})
{
}
