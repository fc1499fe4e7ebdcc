#pragma once

#include "services/cContextHelp.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The forms of the context-help map in their order (the file's, then those
// made since), keyed by name with letter case not counting. A record keeps
// its address while it is in the collection, so a dialog can fill it.
class ContextHelpForms
{
public:
    int count() const { return int(m_records.size()); }
    // The record at index (0 to count - 1), in order.
    cContextHelp &at(int index) const { return *m_records.at(size_t(index)); }
    // The record of that name, letter case not counting; null when none.
    cContextHelp *find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }
    // Appends record; false, with nothing added, when its name is taken.
    bool add(const cContextHelp &record);
    void remove(const QString &name);
    void clear();

private:
    std::vector<std::unique_ptr<cContextHelp>> m_records;
};
