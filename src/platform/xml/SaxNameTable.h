#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <deque>
#include <xercesc/util/XercesDefs.hpp>

// The names of one parse, each held once: the parser's name becomes a
// QString the first time it is met, and every later occurrence returns
// that same string without allocating.
class SaxNameTable
{
public:
    // The interned name; the empty string for a null or empty name.
    const QString &intern(const XMLCh *name);

private:
    // The parser passes one buffer per declared name, so most look-ups end
    // at the slot of that address (its text is compared all the same, since
    // a buffer may be used again for another name). Open addressing: a
    // document has a few dozen names, far fewer than the slots.
    struct Slot
    {
        const XMLCh *address = nullptr;
        const QString *name = nullptr;
    };
    static constexpr std::size_t Slots = 256;
    static constexpr std::size_t MostAddresses = Slots / 2;

    const QString &byText(QStringView text);

    std::array<Slot, Slots> m_slots;
    std::size_t m_addresses = 0;
    std::deque<QString> m_storage; // never moves a name once added
    QHash<QStringView, const QString *> m_names; // keys view the stored names
    const QString m_empty;
};
