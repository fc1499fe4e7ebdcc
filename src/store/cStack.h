#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The system's list type: a stack of at most 20 strings.
class cStack
{
public:
    static constexpr int Capacity = 20;

    std::uint8_t Count() const { return m_count; }
    // The top item, left on the stack; "" when empty.
    QString test() const;
    // The top item, removed; "" and no change when empty.
    QString Pop();
    // Raises StoreError::SubscriptOutOfRange on a full stack; nothing is stored then.
    void Push(const QString &item);
    // Pushes this stack's items onto target, bottom first.
    void Copy(cStack &target) const;
    void Clear();
    // The items bottom to top, joined with separator.
    QString GetString(const QString &separator) const;
    // The items in the order popping would give them; the stack stays as it is.
    QStringList popOrder() const;

private:
    std::array<QString, Capacity> m_items;
    std::uint8_t m_count = 0;
};
