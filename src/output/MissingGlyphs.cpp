/*
 * Finds the characters a formatting run could not render and builds one report line for each.
 * describe hands one Finder to a SAX reader twice: first the DocBook document, then the
 * formatting-objects file. Finder passes element events to DocBookPlaces to follow the current
 * place. It tests every character of text against the font coverage and the codes named in the
 * log. Found characters are kept in first-seen order together with the places that hold them, and
 * no place is recorded after the first file. lines then writes a line for each found character and
 * one for each logged code that no text held.
 */
#include "output/MissingGlyphs.h"

#include "output/DocBookPlaces.h"
#include "output/FontCoverage.h"
#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// How many places a line names before it counts the others.
constexpr qsizetype NamedPlaces = 3;

// Does FOP's code stand for the character c?
bool standsFor(char32_t code, char32_t c)
{
    // A logged code matches c exactly, or by c's low 16 bits when c lies above U+FFFF. U+1F44D has
    // low bits 0xF44D, so a logged 0xf44d stands for it, and also for U+F44D itself.
    return c == code || (c > 0xFFFF && (c & 0xFFFF) == code);
}

QString hex(char32_t code)
{
    // Upper-case hex padded to at least four digits: 0x5d0 gives "05D0" and 0x1F44D gives "1F44D".
    return QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

// Finds the characters FOP could not show and the book, chapter or topic
// (section) whose text holds each. Serves the DocBook document, then the
// formatting-objects file, whose elements name no place.
class Finder : public SaxContentHandler
{
public:
    Finder(const FontCoverage &coverage, const QList<char32_t> &codes)
        : m_coverage(coverage)
        , m_codes(codes)
    {
    }

    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &attributes) override
    {
        m_places.startElement(localName, attributes);
    }

    void endElement(const QString &, const QString &localName, const QString &) override
    {
        m_places.endElement(localName);
    }

    void characters(QStringView chars) override
    {
        m_places.characters(chars);
        // toUcs4 joins surrogate pairs, so a character beyond U+FFFF is tested as one code point
        // and not as two halves.
        for (const char32_t c : chars.toUcs4())
            if (unshown(c))
                found(c);
    }

    // The next text read names no place: the formatting-objects file's.
    void placeNothing() { m_placed = false; }

    QStringList lines() const
    {
        QStringList lines;
        for (const Found &found : m_found) {
            // For a character found in two places this gives, for example, "Character "…" (U+05D0)
            // of A and B".
            const QString character = QStringLiteral("Character \"%1\" (U+%2)%3")
                                          .arg(QString::fromUcs4(&found.character, 1), hex(found.character), where(found.places));
            // Which of the two messages a line gets depends only on whether any configured font
            // has the character, not on whether the log named it.
            const QStringList fonts = m_coverage.fontsWith(found.character);
            // FOP names it, though a configured font has it: the font of a text that holds it lacks it.
            lines << (fonts.isEmpty() ? character + QStringLiteral(" is in no configured font: it shows as \"#\".")
                                      : character + QStringLiteral(" is missing from a font its text is set in, and shows "
                                                                   "as \"#\" there; fonts that have it: %1.")
                                                        .arg(fonts.join(QStringLiteral(", "))));
        }
        // Logged codes that no found character stands for get a line of their own. Because of the
        // low-16-bit match, a logged 0xF44D counts as covered once U+1F44D was found.
        for (const char32_t code : m_codes) {
            const bool shown = std::any_of(m_found.cbegin(), m_found.cend(),
                                           [code](const Found &found) { return standsFor(code, found.character); });
            if (!shown)
                lines << QStringLiteral("Character U+%1 is in no configured font: it shows as \"#\".").arg(hex(code));
        }
        return lines;
    }

private:
    struct Found
    {
        char32_t character;
        QList<qsizetype> places; // none: a word the stylesheets add
    };

    // Asked once per character.
    bool unshown(char32_t c)
    {
        // The answer is cached per character in m_unshown, so coverage and the logged codes are
        // consulted once for each distinct character, however often it appears.
        const auto known = m_unshown.constFind(c);
        if (known != m_unshown.cend())
            return *known;
        const bool named = std::any_of(m_codes.cbegin(), m_codes.cend(), [c](char32_t code) { return standsFor(code, c); });
        // A character needing no glyph is never reported. Any other character is reported when the
        // log names it, even if some font has it, or when no font has it.
        return *m_unshown.insert(c, !FontCoverage::needsNoGlyph(c) && (named || !m_coverage.has(c)));
    }

    void found(char32_t c)
    {
        auto at = m_index.constFind(c);
        if (at == m_index.cend()) {
            // m_index maps a character to its slot in m_found, which keeps first-seen order. The
            // entry is made even when no place is current, so a character seen only in the
            // formatting-objects file keeps an empty place list and is reported as stylesheet
            // text.
            m_found.append(Found{c, {}});
            at = m_index.insert(c, m_found.size() - 1);
        }
        const qsizetype place = m_places.current();
        // A negative place from current(), or any text after placeNothing, adds no place.
        if (!m_placed || place < 0)
            return;
        QList<qsizetype> &places = m_found[*at].places;
        // A place is listed once, however many times its text holds the character.
        if (!places.contains(place))
            places.append(place);
    }

    QString where(const QList<qsizetype> &places) const
    {
        if (places.isEmpty())
            return QStringLiteral(" of the text the stylesheets add");
        QStringList named;
        // Only the first NamedPlaces places are named. Five places A to E give " of A, B, C and 2
        // more", two give " of A and B", and one gives " of A".
        for (const qsizetype place : places.mid(0, NamedPlaces))
            named << m_places.named(place);
        const qsizetype others = places.size() - named.size();
        if (others > 0)
            return QStringLiteral(" of ") + named.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(others);
        const QString last = named.takeLast();
        return QStringLiteral(" of ") + (named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last);
    }

    const FontCoverage &m_coverage;
    QList<char32_t> m_codes;
    QHash<char32_t, bool> m_unshown;
    DocBookPlaces m_places;
    QList<Found> m_found;
    QHash<char32_t, qsizetype> m_index;
    // True while the DocBook document is read; placeNothing clears it for the formatting-objects
    // file.
    bool m_placed = true;
};

} // namespace

namespace MissingGlyphs {

QList<char32_t> reported(const QString &fopLog)
{
    // Captures the hex digits after "(0x", up to a comma or closing parenthesis. [^\n] keeps each
    // match within one log line.
    static const QRegularExpression glyph(QStringLiteral("Glyph \"[^\\n]*\" \\(0x([0-9a-fA-F]+)[,)][^\\n]* not available in font"));
    QList<char32_t> codes;
    for (QRegularExpressionMatchIterator it = glyph.globalMatch(fopLog); it.hasNext();) {
        const char32_t code = it.next().captured(1).toUInt(nullptr, 16);
        // Duplicates are dropped with a linear search, so codes stay in the order first named.
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

QStringList describe(const QString &docBookFile, const QString &foFile, const FontCoverage &coverage,
                     const QList<char32_t> &reportedCodes)
{
    Finder finder(coverage, reportedCodes);
    // The DocBook document must come first so its places are recorded before placeNothing turns
    // recording off. Each file gets a fresh reader, while the one finder keeps its state across
    // both.
    for (const QString &file : {docBookFile, foFile}) {
        SaxReader reader;
        reader.setContentHandler(&finder);
        reader.parseURL(file);
        finder.placeNothing();
    }
    return finder.lines();
}

} // namespace MissingGlyphs
