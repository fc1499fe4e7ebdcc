/*
 * Decides which context records an OK writes back, by comparing per form the set of topics it is
 * assigned to. decide visits every form named before or after. It skips forms unchanged in the
 * window or already changed the same way elsewhere, and refuses when another program changed a
 * form's assignment since opening. Otherwise it drops the form's records and queues its new ones.
 * Each queued record is then checked, through Now, against the current files for a deleted topic
 * or a clashing assignment, and touches tells which chapter files need rewriting.
 */
#include "services/ContextRecordMerge.h"

#include "platform/dialogs/MessageText.h"
#include "store/ElementGone.h"
#include "store/StoreError.h"

#include <algorithm>

namespace ContextRecordMerge {

namespace {

using Record = ContextRecords::Record;

// Names match without letter case, and topics are gathered in a set, so order and repeats do not
// count.
QSet<QString> topicsOf(const QList<Record> &records, const QString &name)
{
    QSet<QString> topics;
    for (const Record &record : records)
        if (record.name.compare(name, Qt::CaseInsensitive) == 0)
            topics.insert(record.topic);
    return topics;
}

// The forms, once each, in the order first named.
QStringList namesOf(const QList<Record> &records)
{
    QStringList names;
    QSet<QString> seen;
    for (const Record &record : records)
        if (!seen.contains(record.name.toCaseFolded())) {
            seen.insert(record.name.toCaseFolded());
            names << record.name;
        }
    return names;
}

// "the topic "T"", or "another topic" for one the window does not show.
QString topicNamed(const QHash<QString, QString> &titles, const QString &id)
{
    const QString title = titles.value(id);
    // An unknown identifier gives an empty title, hence the general words.
    return title.isEmpty() ? QStringLiteral("another topic") : QStringLiteral("the topic \"%1\"").arg(title);
}

[[noreturn]] void refuse(const QString &message, const QString &reason)
{
    throw StoreError(StoreError::Refused, MessageText::withReason(message, reason));
}

QString notAssigned(const QString &name)
{
    return QStringLiteral("Form \"%1\" can not be assigned!").arg(name);
}

// The book as the chapter files have it now.
class Now
{
public:
    // Now holds a reference to files, so files must outlive it; the records of all files are
    // copied into one list.
    explicit Now(const QList<ContextRecords> &files)
        : m_files(files)
    {
        for (const ContextRecords &file : files)
            m_records << file.records();
    }
    const QList<Record> &records() const { return m_records; }
    bool holdsTopic(const QString &id) const
    {
        return std::any_of(m_files.begin(), m_files.end(), [&](const ContextRecords &file) { return file.holdsTopic(id); });
    }
    bool placesRecordsIn(const QString &id) const
    {
        return std::any_of(m_files.begin(), m_files.end(),
                           [&](const ContextRecords &file) { return file.placesRecordsIn(id); });
    }

private:
    const QList<ContextRecords> &m_files;
    QList<Record> m_records;
};

// A record another program added while the window was open, that the one
// added here would make a second assignment of its topic or of its number.
void refuseTaken(const Record &added, const Now &now, const QList<Record> &opened, const Change &change,
                 const QHash<QString, QString> &titles)
{
    for (const Record &theirs : now.records()) {
        // Records that were there when the window opened, or that belong to forms this change
        // drops, are no new rival.
        if (opened.contains(theirs) || change.isDropped(theirs.name))
            continue;
        // Same topic with another number gives the topic two numbers. For example, theirs on topic
        // T with number 5 against added T with number 7 refuses with this message.
        if (theirs.topic == added.topic && theirs.number != added.number)
            refuse(QStringLiteral("Topic has already assigned form(s)!"),
                   QStringLiteral("Another program has assigned the form \"%1\" to %2 meanwhile.")
                       .arg(theirs.name, topicNamed(titles, added.topic)));
        if (theirs.topic != added.topic && theirs.number == added.number)
            refuse(QStringLiteral("Form(s) has already assigned topic!"),
                   QStringLiteral("Another program has assigned the form \"%1\" of the same number to %2 meanwhile.")
                       .arg(theirs.name, topicNamed(titles, theirs.topic)));
    }
}

} // namespace

bool Change::touches(const ContextRecords &records) const
{
    // A file is touched when it holds a record of a dropped form, or holds the topic of a written
    // record.
    return std::any_of(records.records().begin(), records.records().end(),
                       [this](const Record &record) { return isDropped(record.name); })
        || std::any_of(added.begin(), added.end(), [&](const Record &record) { return records.holdsTopic(record.topic); });
}

Change decide(const QList<Record> &before, const QList<Record> &after, const QList<Record> &opened,
              const QList<ContextRecords> &files, const QHash<QString, QString> &titles)
{
    const Now now(files);
    Change change;
    QList<Record> written;
    for (const QString &name : namesOf(before + after)) {
        const QSet<QString> mine = topicsOf(after, name);
        // For example, a form on {T1} when opened and on {T2} now in the window differs, so it
        // goes on.
        if (mine == topicsOf(before, name))
            continue;
        const QSet<QString> there = topicsOf(now.records(), name);
        // Another program made the very same change.
        if (there == mine)
            continue;
        // The files no longer show the form's topics as they were at opening, so another program
        // reassigned it.
        if (there != topicsOf(opened, name)) {
            // An empty difference means topics were only taken away. Otherwise one added topic, in
            // set order, is named.
            const QSet<QString> added = there - topicsOf(opened, name);
            refuse(notAssigned(name),
                   added.isEmpty() ? QStringLiteral("Another program has removed its assignment meanwhile.")
                                   : QStringLiteral("Another program has assigned it to %1 meanwhile.")
                                         .arg(topicNamed(titles, *added.begin())));
        }
        // All records of the form go, and all its after records are written, even those whose
        // topic stayed.
        change.dropped.insert(name.toCaseFolded());
        for (const Record &record : after)
            if (record.name.compare(name, Qt::CaseInsensitive) == 0)
                written << record;
    }
    for (const Record &record : std::as_const(written)) {
        // Topics are looked up across all files, so a topic moved to another chapter file still
        // takes its record.
        if (!now.holdsTopic(record.topic))
            refuse(notAssigned(record.name),
                   ElementGone::said(QStringLiteral("Topic \"%1\"").arg(titles.value(record.topic)),
                                     QStringLiteral("deleted")));
        refuseTaken(record, now, opened, change, titles);
        // A topic without a block in the current language takes no record.
        if (now.placesRecordsIn(record.topic) && !change.added.contains(record))
            change.added << record;
    }
    return change;
}

} // namespace ContextRecordMerge
