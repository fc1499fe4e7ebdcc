/*
 * A fixed array of Capacity strings filled from index 0, with m_count as the height, so the top is
 * m_items[m_count - 1].
 */
#include "store/cStack.h"

#include "store/StoreError.h"

QString cStack::test() const
{
    return m_count == 0 ? QString() : m_items[m_count - 1];
}

QString cStack::Pop()
{
    if (m_count == 0)
        return QString();
    --m_count;
    QString item = m_items[m_count];
    // The vacated slot is cleared so the array keeps no copy of a popped string.
    m_items[m_count].clear();
    return item;
}

void cStack::Push(const QString &item)
{
    if (m_count >= Capacity)
        throw StoreError(StoreError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    m_items[m_count] = item;
    ++m_count;
}

void cStack::Copy(cStack &target) const
{
    const int count = m_count; // the target may be this stack
    // Copied onto itself, a stack of 3 becomes 6 items. A target that fills up throws part way and
    // keeps what was pushed before that.
    for (int i = 0; i < count; ++i)
        target.Push(m_items[i]);
}

void cStack::Clear()
{
    for (QString &item : m_items)
        item.clear();
    m_count = 0;
}

QString cStack::GetString(const QString &separator) const
{
    QString joined;
    for (int i = 0; i < m_count; ++i) {
        if (i > 0)
            joined += separator;
        joined += m_items[i];
    }
    return joined;
}

QStringList cStack::popOrder() const
{
    QStringList items;
    for (int i = m_count - 1; i >= 0; --i)
        items << m_items[i];
    return items;
}
