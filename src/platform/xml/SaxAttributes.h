#pragma once

#include <QStringView>

// The attributes of one start tag, in the order the reader reports them.
// What a reader passes is a view over the parser's own buffers: names and
// values are valid during the startElement call only, so a handler that
// keeps one copies it (toString()). Nothing is converted until asked for.
class SaxAttributes
{
public:
    int length() const { return count(); }
    QStringView uri(int index) const { return uriAt(index); }
    QStringView localName(int index) const { return localNameAt(index); }
    QStringView qName(int index) const { return qNameAt(index); }
    QStringView value(int index) const { return valueAt(index); }

    // Lookup by local name, without namespace: -1, or a null view, when absent.
    int indexOf(QStringView localName) const { return indexOfLocalName(localName); }
    bool contains(QStringView localName) const { return indexOf(localName) >= 0; }
    QStringView value(QStringView localName) const;

protected:
    SaxAttributes() = default;
    SaxAttributes(const SaxAttributes &) = default;
    SaxAttributes &operator=(const SaxAttributes &) = default;
    ~SaxAttributes() = default;

private:
    virtual int count() const = 0;
    virtual QStringView uriAt(int index) const = 0;
    virtual QStringView localNameAt(int index) const = 0;
    virtual QStringView qNameAt(int index) const = 0;
    virtual QStringView valueAt(int index) const = 0;
    // indexOf, for a list that compares its names more cheaply.
    virtual int indexOfLocalName(QStringView localName) const;
};
