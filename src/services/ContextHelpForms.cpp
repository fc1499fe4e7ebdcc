/*
 * Keeps the context-help records in a vector of entries, each pairing a heap-held record with an
 * optional copy taken at markRead. remove moves a removed record's read copy into m_removed, so a
 * later merge can tell read records deleted here from records that were never read. markRead and
 * clear both empty that list.
 */
#include "services/ContextHelpForms.h"

#include <algorithm>

namespace {

bool sameName(const cContextHelp &record, const QString &name)
{
    return record.Tag().compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

const cContextHelp *ContextHelpForms::readAs(int index) const
{
    // An entry added since the last markRead has no read copy, hence null.
    const std::optional<cContextHelp> &read = m_records.at(size_t(index)).read;
    return read ? &*read : nullptr;
}

cContextHelp *ContextHelpForms::find(const QString &name) const
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const Entry &entry) { return sameName(*entry.record, name); });
    return found == m_records.end() ? nullptr : found->record.get();
}

bool ContextHelpForms::add(const cContextHelp &record)
{
    if (contains(record.Tag()))
        return false;
    // The record is copied onto the heap so its address stays fixed as the vector grows.
    m_records.push_back({std::make_unique<cContextHelp>(record), std::nullopt});
    return true;
}

void ContextHelpForms::remove(const QString &name)
{
    std::erase_if(m_records, [&](const Entry &entry) {
        if (!sameName(*entry.record, name))
            return false;
        // Records made since markRead vanish without trace; only read records count as removed.
        if (entry.read)
            m_removed << *entry.read;
        return true;
    });
}

void ContextHelpForms::removeAll()
{
    // Going through remove files each read record as removed, whereas clear forgets them.
    while (!m_records.empty())
        remove(m_records.back().record->Tag());
}

void ContextHelpForms::markRead()
{
    for (Entry &entry : m_records)
        entry.read = *entry.record;
    m_removed.clear();
}

void ContextHelpForms::clear()
{
    // From the last to the first, as the window lets them go.
    while (!m_records.empty())
        m_records.pop_back();
    m_removed.clear();
}
