/*
 * Turns FOP's overflow warnings into one line per topic that overflows. read picks each warning's
 * text and optional FO-file position out of the log. describe first parses the DocBook file
 * through PlaceIds, which feeds SAX events to DocBookPlaces and yields a map from block identifier
 * to place index. placesOf then makes one forward pass over the FO file, keeping a stack of the
 * innermost identified block, and gives each positioned warning the place open at its position.
 * describe then writes one line per place, plus one for each warning outside every place.
 */
#include "output/FopOverflows.h"

#include "output/DocBookPlaces.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// The book's places, by the identifiers DocBook gives their blocks.
class PlaceIds : public SaxContentHandler
{
public:
    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &attributes) override
    {
        m_places.startElement(localName, attributes);
    }
    void endElement(const QString &, const QString &localName, const QString &) override
    {
        m_places.endElement(localName);
    }
    void characters(QStringView chars) override { m_places.characters(chars); }

    // Every place with an identifier, by it.
    QHash<QString, qsizetype> byId() const
    {
        // QHash::insert replaces an existing key, so if two places share an identifier, the later
        // place wins.
        QHash<QString, qsizetype> ids;
        for (qsizetype place = 0; place < m_places.places().size(); ++place)
            if (!m_places.places().at(place).id.isEmpty())
                ids.insert(m_places.places().at(place).id, place);
        return ids;
    }
    const DocBookPlaces &places() const { return m_places; }

private:
    DocBookPlaces m_places;
};

bool before(const FopOverflows::Warning &warning, qint64 line, qint64 column)
{
    return warning.line < line || (warning.line == line && warning.column <= column);
}

// For each warning, the place whose block holds the element or text FOP
// names: the innermost one open where its start tag or text ends (-1 none).
QList<qsizetype> placesOf(const QString &foFile, const QList<FopOverflows::Warning> &warnings,
                          const QHash<QString, qsizetype> &ids)
{
    QList<qsizetype> places(warnings.size(), -1);
    QList<qsizetype> order;
    for (qsizetype warning = 0; warning < warnings.size(); ++warning)
        if (warnings.at(warning).line > 0)
            order << warning;
    // Sorting lets one forward pass of the FO file place every warning; order holds indexes, so
    // places stays in the warnings' own order.
    std::sort(order.begin(), order.end(), [&warnings](qsizetype a, qsizetype b) {
        return std::pair(warnings.at(a).line, warnings.at(a).column) < std::pair(warnings.at(b).line, warnings.at(b).column);
    });
    QFile file(foFile);
    // Nothing positioned, or an FO file that cannot be opened, leaves every warning at -1.
    if (order.isEmpty() || !file.open(QIODevice::ReadOnly))
        return places;
    QXmlStreamReader reader(&file);
    // Stack of open places with a -1 sentinel, so open.last() is valid even outside every element.
    QList<qsizetype> open{-1};
    qsizetype next = 0;
    // Stops once every warning is placed, or when the reader ends or stops on an error; warnings
    // not yet reached keep -1.
    while (!reader.atEnd() && next < order.size()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // An element without an id, or with one the book lacks, inherits the enclosing place.
        if (token == QXmlStreamReader::StartElement)
            open << ids.value(reader.attributes().value(QLatin1String("id")).toString(), open.last());
        // FOP names where a start tag or a text ends, counting columns from 1.
        while (next < order.size() && before(warnings.at(order.at(next)), reader.lineNumber(), reader.columnNumber() + 1))
            places[order.at(next++)] = open.last();
        // Popped only after placing, so a warning at an end tag still gets the closing element's
        // place.
        if (token == QXmlStreamReader::EndElement)
            open.removeLast();
    }
    return places;
}

} // namespace

namespace FopOverflows {

QList<Warning> read(const QString &fopLog)
{
    static const QRegularExpression overflow(
        QStringLiteral("((?:The contents of|Content overflows|The extent in)[^\\n]*?"
                       "(?:exceed|overflows|bigger than the available)[^\\n]*?)\\s*"
                       "(?:\\(See position (\\d+):(\\d+)\\)|\\(no context info available\\))?[ \\t\\r]*$"),
        QRegularExpression::MultilineOption);
    QList<Warning> warnings;
    for (QRegularExpressionMatchIterator it = overflow.globalMatch(fopLog); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A warning without a position leaves groups 2 and 3 empty, and toInt gives 0 for both.
        warnings.append({match.captured(1), match.captured(2).toInt(), match.captured(3).toInt()});
    }
    return warnings;
}

QStringList describe(const QString &docBookFile, const QString &foFile, const QList<Warning> &warnings)
{
    // With no warnings, neither file is parsed.
    if (warnings.isEmpty())
        return {};
    PlaceIds book;
    SaxReader reader;
    reader.setContentHandler(&book);
    reader.parseURL(docBookFile);
    const QList<qsizetype> places = placesOf(foFile, warnings, book.byId());
    QStringList lines;
    QList<qsizetype> named;
    for (qsizetype warning = 0; warning < warnings.size(); ++warning) {
        const qsizetype place = places.at(warning);
        // Only known places are deduplicated, so -1 is never skipped; warnings at places 3, 3, -1,
        // -1 give three lines: topic 3 (first warning), then one for each outside warning.
        if (place >= 0 && named.contains(place))
            continue;
        named << place;
        const QString where = place < 0 ? QStringLiteral("Content outside the topics")
                                        : QStringLiteral("Content of ") + book.places().named(place);
        lines << where + QStringLiteral(" does not fit the page and is cut off (FOP: \"%1\")").arg(warnings.at(warning).text);
    }
    return lines;
}

} // namespace FopOverflows
