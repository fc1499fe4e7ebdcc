#include "output/PdfTextLayer.h"

#include "platform/fs/FileMessage.h"
#include "platform/fs/FileReplace.h"

#include <QFile>
#include <QList>
#include <algorithm>

namespace {

// A glyph number as the maps write it: "<004a>".
constexpr qsizetype NumberWidth = 6;

bool isNumber(const QByteArray &token)
{
    return token.size() == NumberWidth && token.startsWith('<') && token.endsWith('>');
}

int numberOf(const QByteArray &token)
{
    return token.mid(1, NumberWidth - 2).toInt(nullptr, 16);
}

// A character beyond U+FFFF: its two UTF-16 units, "<d835ddd4>".
bool isSurrogatePair(const QByteArray &token)
{
    if (token.size() != 10)
        return false;
    const int high = token.mid(1, 4).toInt(nullptr, 16);
    return high >= 0xD800 && high <= 0xDBFF;
}

// The lines of the map's "bfchar" and "bfrange" entries; in each, how many
// of its tokens are glyph numbers (one, or a range's two).
struct Entry
{
    qsizetype line;
    int numbers;
};

QByteArray mendedMap(const QByteArray &map)
{
    QList<QByteArray> lines = map.split('\n');
    QList<Entry> entries;
    QList<int> pairs; // the numbers FOP gave the characters beyond U+FFFF
    int numbers = 0;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QByteArray text = lines.at(line).trimmed();
        if (text.endsWith("beginbfchar"))
            numbers = 1;
        else if (text.endsWith("beginbfrange"))
            numbers = 2;
        else if (text == "endbfchar" || text == "endbfrange")
            numbers = 0;
        else if (numbers > 0) {
            const QList<QByteArray> tokens = text.split(' ');
            if (tokens.size() <= numbers || !std::all_of(tokens.cbegin(), tokens.cbegin() + numbers, isNumber))
                continue;
            entries.append({line, numbers});
            if (numbers == 1 && isSurrogatePair(tokens.at(1)))
                pairs << numberOf(tokens.at(0));
        }
    }
    if (pairs.isEmpty())
        return map;
    std::sort(pairs.begin(), pairs.end());
    for (const Entry &entry : std::as_const(entries)) {
        QByteArray &line = lines[entry.line];
        const qsizetype start = line.indexOf('<');
        for (int number = 0; number < entry.numbers; ++number) {
            const qsizetype at = start + number * (NumberWidth + 1);
            const int written = numberOf(line.mid(at, NumberWidth));
            const int before = int(std::lower_bound(pairs.cbegin(), pairs.cend(), written) - pairs.cbegin());
            line.replace(at + 1, NumberWidth - 2, QByteArray::number(written - before, 16).rightJustified(NumberWidth - 2, '0'));
        }
    }
    return lines.join('\n');
}

} // namespace

namespace PdfTextLayer {

QByteArray mended(const QByteArray &pdf)
{
    QByteArray text = pdf;
    // Each map from its last beginning before its end: a compressed stream may hold the words by chance.
    qsizetype previousEnd = 0;
    for (qsizetype end = text.indexOf("endcmap"); end >= 0; end = text.indexOf("endcmap", end + 1)) {
        const qsizetype begin = text.lastIndexOf("begincmap", end);
        if (begin >= previousEnd) {
            const QByteArray map = text.mid(begin, end - begin);
            const QByteArray mendedText = mendedMap(map);
            if (mendedText != map)
                text.replace(begin, map.size(), mendedText);
        }
        previousEnd = end;
    }
    return text;
}

bool mend(const QString &pdf, QString *error)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = FileMessage::cannotRead(file);
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    const QByteArray mendedText = mended(text);
    return mendedText == text || FileReplace::replace(pdf, mendedText, error);
}

} // namespace PdfTextLayer
