#pragma once

#include "platform/xml/XmlNode.h"
#include "store/WorkFile.h"

#include <QString>
#include <functional>

class StoredTopic;
class XmlDocument;

// One language's part of a topic: its titles and its block ("onelang"),
// the part one writer changes while other writers change theirs. A save
// puts the writer's part into the topic as its chapter file holds it at
// that moment, so what others saved meanwhile stays.
//
// A title's state is set by other programs too (Author's save marks the
// translations for review): it is merged on its own, and a change of it
// alone is no conflict; nor are the numbers Translator gives the blocks.
namespace TopicLanguage {

enum Scope { TitlesAndBlock, BlockOnly };

// What the writer chose where the part changed in the file since it was read;
// Unchanged where the file holds the part as the writer has it already.
enum Choice { NoConflict, KeepMine, TakeTheirs, Cancel, Unchanged };

// Loads a topic's text as cut from its chapter file (no document type, no
// entity resolved); false when it does not load.
bool load(XmlDocument &document, const QString &xml);

// now: the topic once stored is updated, as its chapter file holds it now.
// Answers the topic the writer started from (stored's base: as read or last
// saved; a question answered Cancel leaves it): in read, or now's own
// element while the file's topic is still that text, as it is at nearly
// every save, which then parses the topic once, or not at all when stored
// kept its document. put() takes that element for its read. Raises
// VellumorError when the file cannot be read or no longer has the topic.
XmlNode readAgain(StoredTopic &stored, XmlDocument &read, XmlDocument &now);

// NoConflict when the part in the file (now) is as the writer read it
// (read) or already as the writer has it (mine); otherwise asks the writer,
// naming the topic by its title and the language.
Choice check(const XmlNode &read, const XmlNode &now, const XmlNode &mine, const QString &language,
             const QString &title);

// Puts the part of mine in place of the part of the topic now holds. A
// title's state that changed in now since read, while mine kept it, stays
// as now has it. All three are topic elements. True when the topic changed,
// the stamp of the language's title aside (as unchanged() answers).
bool put(XmlDocument &now, const XmlNode &read, const XmlNode &mine, const QString &language,
         Scope scope = TitlesAndBlock);

// The save of a writer's part: merge reads the topic again and puts the
// part in (readAgain, check, put), giving the writer's choice and the topic
// to write (the element of a document the caller holds); it then takes the
// topic's place through work (a work file of the project, see
// WorkFile::ofProject). Where another program wrote the topic between that
// read and the write, all is done again with a work file of its own.
// Cancel, TakeTheirs and Unchanged write nothing (NotFound).
using Merge = std::function<Choice(XmlNode &merged)>;
WorkFile::Result save(StoredTopic &stored, WorkFile &work, const Merge &merge, Choice &choice);

// The language's title of the topic (the last one, should there be more).
XmlNode title(const XmlNode &topic, const QString &language);

// Whether after, the topic before with a part put in, holds all that before
// holds: the same elements, texts and attribute values, but for the stamp of
// the language's title (a save gives it anew). Attributes may stand in any
// order, and a table's columns anywhere in the table.
bool unchanged(const XmlNode &before, const XmlNode &after, const QString &language);

// Whether the part is the same in both topics.
bool same(const XmlNode &one, const XmlNode &other, const QString &language, Scope scope = TitlesAndBlock);

} // namespace TopicLanguage
