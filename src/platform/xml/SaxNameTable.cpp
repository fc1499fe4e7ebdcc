#include "platform/xml/SaxNameTable.h"

#include "platform/xml/XercesSupport.h"

namespace {

// Whether the null-terminated text equals name, without measuring text first.
bool sameText(const QString &name, const XMLCh *text)
{
    const qsizetype n = name.size();
    const QChar *chars = name.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (chars[i].unicode() != text[i])
            return false;
    }
    return text[n] == 0;
}

} // namespace

const QString &SaxNameTable::intern(const XMLCh *name)
{
    if (!name || !*name)
        return m_empty;
    std::size_t index = (quintptr(name) * 0x9E3779B97F4A7C15ull) >> 56; // 8 bits: 256 slots
    while (m_slots[index].address && m_slots[index].address != name)
        index = (index + 1) % Slots;
    Slot &slot = m_slots[index];
    if (slot.address && sameText(*slot.name, name))
        return *slot.name;
    if (!slot.address && ++m_addresses > MostAddresses) {
        // Buffers that came and went: start the address cache afresh.
        m_slots.fill({});
        m_addresses = 0;
        return intern(name);
    }
    slot.address = name;
    slot.name = &byText(XercesSupport::view(name));
    return *slot.name;
}

const QString &SaxNameTable::byText(QStringView text)
{
    if (const auto found = m_names.constFind(text); found != m_names.cend())
        return *found.value();
    const QString &name = m_storage.emplace_back(text.toString());
    m_names.insert(QStringView(name), &name); // the key views the stored name, not the parser's buffer
    return name;
}
