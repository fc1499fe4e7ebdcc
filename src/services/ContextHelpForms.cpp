#include "services/ContextHelpForms.h"

#include <algorithm>

namespace {

bool sameName(const cContextHelp &record, const QString &name)
{
    return record.Tag().compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

cContextHelp *ContextHelpForms::find(const QString &name) const
{
    const auto found = std::find_if(m_records.begin(), m_records.end(),
                                    [&](const auto &record) { return sameName(*record, name); });
    return found == m_records.end() ? nullptr : found->get();
}

bool ContextHelpForms::add(const cContextHelp &record)
{
    if (contains(record.Tag()))
        return false;
    m_records.push_back(std::make_unique<cContextHelp>(record));
    return true;
}

void ContextHelpForms::remove(const QString &name)
{
    std::erase_if(m_records, [&](const auto &record) { return sameName(*record, name); });
}

void ContextHelpForms::clear()
{
    // From the last to the first, as the window lets them go.
    while (!m_records.empty())
        m_records.pop_back();
}
