#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QString>

// The element a filter acts on, by local name and "id" attribute. An
// element without "id" counts as "".
struct ElementMatch
{
    QString name;
    QString id;

    // The rewrite filters' rule: an empty id matches every element of the
    // name without looking at its attributes (the root "chapter" has none).
    bool matches(const QString &localName, const SaxAttributes &attributes) const
    {
        return localName == name && (id.isEmpty() || matchesExactly(localName, attributes));
    }

    // The "id" must equal id, so an empty id finds only an element without one.
    bool matchesExactly(const QString &localName, const SaxAttributes &attributes) const
    {
        return localName == name && attributes.value(u"id") == id;
    }
};
