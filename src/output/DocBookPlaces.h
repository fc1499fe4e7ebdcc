#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class SaxAttributes;

// The book, its chapters and its topics (sections) as a streaming read of
// a DocBook document meets them, with their titles and identifiers: what
// a message names to say where in the book something is. A content
// handler passes its element and text events on.
class DocBookPlaces
{
public:
    struct Place
    {
        QString kind; // "book", "chapter" or "topic"
        QString title;
        QString id;
    };

    void startElement(const QString &localName, const SaxAttributes &attributes);
    void endElement(const QString &localName);
    void characters(QStringView chars);

    // The innermost place the read is in, -1 before the book.
    qsizetype current() const { return m_open.isEmpty() ? -1 : m_open.last(); }
    const QList<Place> &places() const { return m_places; }
    // The place as a message names it: topic "Title".
    QString named(qsizetype place) const;

private:
    static bool isPlace(const QString &name);

    QList<Place> m_places;
    QList<qsizetype> m_open; // the places the read is in, innermost last
    QStringList m_parents{QString()};
    qsizetype m_titleOf = -1; // the place whose title the text is
    qsizetype m_titleDepth = 0;
};
