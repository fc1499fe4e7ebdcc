#include "platform/xml/SaxAttributes.h"

int SaxAttributes::indexOf(const QString &localName) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).localName == localName)
            return i;
    }
    return -1;
}

QString SaxAttributes::value(const QString &localName) const
{
    const int index = indexOf(localName);
    return index < 0 ? QString() : m_items.at(index).value;
}
