#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QString>

// The element a filter acts on, by local name and "id" attribute. An empty
// id matches every element of the name without looking at its attributes
// (the root "chapter" has none); an element without "id" counts as "".
struct ElementMatch
{
    QString name;
    QString id;

    bool matches(const QString &localName, const SaxAttributes &attributes) const
    {
        return localName == name && (id.isEmpty() || attributes.value(QStringLiteral("id")) == id);
    }
};
