#pragma once

#include "platform/xml/SaxAttributes.h"

#include <QList>
#include <QString>

// Attributes held as strings: for a start tag built by hand rather than
// read by a parser.
class SaxAttributeList final : public SaxAttributes
{
public:
    struct Attribute
    {
        QString uri;
        QString localName;
        QString qName;
        QString value;
    };

    void append(const Attribute &attribute) { m_items.append(attribute); }

private:
    int count() const override { return int(m_items.size()); }
    QStringView uriAt(int index) const override { return m_items.at(index).uri; }
    QStringView localNameAt(int index) const override { return m_items.at(index).localName; }
    QStringView qNameAt(int index) const override { return m_items.at(index).qName; }
    QStringView valueAt(int index) const override { return m_items.at(index).value; }

    QList<Attribute> m_items;
};
