#include "platform/xml/SaxAttributes.h"

int SaxAttributes::indexOfLocalName(QStringView localName) const
{
    // Scans in order: the first attribute with that local name wins, whatever its namespace.
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (localNameAt(i) == localName)
            return i;
    }
    return -1;
}

QStringView SaxAttributes::value(QStringView localName) const
{
    const int index = indexOf(localName);
    // A missing attribute gives a null view.
    return index < 0 ? QStringView() : valueAt(index);
}
