#pragma once

#include "services/cContextHelp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The forms of the context-help map in their order (the file's, then those
// made since), keyed by name with letter case not counting. A record keeps
// its address while it is in the collection, so a dialog can fill it. Each
// record remembers how the map had it when it was read (markRead), and the
// collection the read records it lost since, so that only what was changed
// is written onto the map as it is then (ContextHelpMap::merge).
class ContextHelpForms
{
public:
    int count() const { return int(m_records.size()); }
    // The record at index (0 to count - 1), in order.
    cContextHelp &at(int index) const { return *m_records.at(size_t(index)).record; }
    // The record at index as the map had it when read; null for one made since.
    const cContextHelp *readAs(int index) const;
    // The record of that name, letter case not counting; null when none.
    cContextHelp *find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }
    // Appends record; false, with nothing added, when its name is taken.
    bool add(const cContextHelp &record);
    void remove(const QString &name);
    // Removes every record, from the last to the first, as remove does.
    void removeAll();
    // Every record as it stands is the map's as read, and none was removed.
    void markRead();
    // The records removed since markRead, as they were read.
    QList<cContextHelp> removedAsRead() const { return m_removed; }
    // Empties the collection, forgetting what was read.
    void clear();

private:
    struct Entry
    {
        std::unique_ptr<cContextHelp> record;
        std::optional<cContextHelp> read;
    };
    std::vector<Entry> m_records;
    QList<cContextHelp> m_removed;
};
