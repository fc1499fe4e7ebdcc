#pragma once

#include "services/ContextRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Which context records an OK of the mapping window changes in the chapter
// files as they are then: only those of the forms whose assignments were
// changed in the window (a form assigned, unassigned or reassigned), each
// record going into its topic by the topic's identifier, wherever the topic
// now stands. Every other record stays as the files hold it.
namespace ContextRecordMerge {

struct Change
{
    QSet<QString> dropped;               // the forms whose records go, case folded
    QList<ContextRecords::Record> added; // the records written, in the window's order

    bool isDropped(const QString &name) const { return dropped.contains(name.toCaseFolded()); }
    // Whether the chapter file of records holds something the change rewrites.
    bool touches(const ContextRecords &records) const;
};

// before and after: the window's assignments when it opened and now, as
// records; opened: every record of the book when the window opened; now:
// the chapter files as they are now; titles: the window's topic titles by
// identifier, for the messages. Raises StoreError::Refused, saying what
// another program did, where it changed the assignment of a form changed
// here too, deleted a topic a form is assigned to here, or assigned a form
// to that topic or a form of the same number elsewhere.
Change decide(const QList<ContextRecords::Record> &before, const QList<ContextRecords::Record> &after,
              const QList<ContextRecords::Record> &opened, const QList<ContextRecords> &now,
              const QHash<QString, QString> &titles);

} // namespace ContextRecordMerge
