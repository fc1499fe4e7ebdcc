#pragma once

#include <QList>
#include <QString>

// The attributes of one start tag, in the order the reader reports them.
class SaxAttributes
{
public:
    struct Attribute
    {
        QString uri;
        QString localName;
        QString qName;
        QString value;
    };

    int length() const { return int(m_items.size()); }
    QString uri(int index) const { return m_items.at(index).uri; }
    QString localName(int index) const { return m_items.at(index).localName; }
    QString qName(int index) const { return m_items.at(index).qName; }
    QString value(int index) const { return m_items.at(index).value; }

    // Lookup by local name, without namespace: -1, or the empty string, when absent.
    int indexOf(const QString &localName) const;
    bool contains(const QString &localName) const { return indexOf(localName) >= 0; }
    QString value(const QString &localName) const;

    void append(const Attribute &attribute) { m_items.append(attribute); }

private:
    QList<Attribute> m_items;
};
