#include "output/MissingGlyphs.h"

#include "platform/xml/SaxContentHandler.h"
#include "platform/xml/SaxReader.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// Does FOP's code stand for the character c?
bool standsFor(char32_t code, char32_t c)
{
    return c == code || (c > 0xFFFF && (c & 0xFFFF) == code);
}

// Finds, for each code, the first character of the document it stands
// for and the book, chapter or topic (section) whose text holds it.
class Finder : public SaxContentHandler
{
public:
    explicit Finder(const QList<char32_t> &codes)
        : m_codes(codes)
    {
    }

    void startElement(const QString &, const QString &localName, const QString &, const SaxAttributes &) override
    {
        if (isPlace(localName)) {
            m_places.append({localName == u"section" ? QStringLiteral("topic") : localName, QString()});
            m_open.append(m_places.size() - 1);
        } else if (localName == u"title" && m_titleOf < 0 && !m_open.isEmpty()
                   && m_places.at(m_open.last()).title.isEmpty()
                   && (isPlace(m_parents.last()) || m_parents.last() == u"bookinfo")) {
            m_titleOf = m_open.last();
            m_titleDepth = m_parents.size();
        }
        m_parents.append(localName);
    }

    void endElement(const QString &, const QString &localName, const QString &) override
    {
        m_parents.removeLast();
        if (m_titleOf >= 0 && m_parents.size() == m_titleDepth)
            m_titleOf = -1;
        if (isPlace(localName) && !m_open.isEmpty())
            m_open.removeLast();
    }

    void characters(QStringView chars) override
    {
        if (m_titleOf >= 0)
            m_places[m_titleOf].title += chars;
        for (const uint c : chars.toUcs4())
            for (const char32_t code : std::as_const(m_codes))
                if (standsFor(code, c) && !m_found.contains(code))
                    m_found.insert(code, {c, m_open.isEmpty() ? -1 : m_open.last()});
    }

    QString line(char32_t code) const
    {
        const auto found = m_found.constFind(code);
        if (found == m_found.cend())
            return QStringLiteral("Character U+%1 is in no configured font: it shows as \"#\".").arg(hex(code));
        QString where;
        if (found->place >= 0) {
            const Place &place = m_places.at(found->place);
            where = QStringLiteral(" of ") + place.kind + QStringLiteral(" \"") + place.title.simplified() + u'"';
        }
        return QStringLiteral("Character \"%1\" (U+%2)%3 is in no configured font: it shows as \"#\".")
            .arg(QString::fromUcs4(&found->character, 1), hex(found->character), where);
    }

private:
    struct Place
    {
        QString kind;
        QString title;
    };
    struct Found
    {
        char32_t character;
        qsizetype place;
    };

    static bool isPlace(const QString &name)
    {
        return name == u"book" || name == u"chapter" || name == u"section";
    }

    static QString hex(char32_t code) { return QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper(); }

    QList<char32_t> m_codes;
    QList<Place> m_places;
    QList<qsizetype> m_open; // the places the text is in, innermost last
    QStringList m_parents{QString()};
    qsizetype m_titleOf = -1; // the place whose title the text is
    qsizetype m_titleDepth = 0;
    QMap<char32_t, Found> m_found;
};

} // namespace

namespace MissingGlyphs {

QList<char32_t> reported(const QString &fopLog)
{
    static const QRegularExpression glyph(QStringLiteral("Glyph \"[^\\n]*\" \\(0x([0-9a-fA-F]+)[,)][^\\n]* not available in font"));
    QList<char32_t> codes;
    for (QRegularExpressionMatchIterator it = glyph.globalMatch(fopLog); it.hasNext();) {
        const char32_t code = it.next().captured(1).toUInt(nullptr, 16);
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

QStringList describe(const QString &docBookFile, const QList<char32_t> &codes)
{
    Finder finder(codes);
    if (!codes.isEmpty()) {
        SaxReader reader;
        reader.setContentHandler(&finder);
        reader.parseURL(docBookFile);
    }
    QStringList lines;
    for (const char32_t code : codes)
        lines << finder.line(code);
    return lines;
}

} // namespace MissingGlyphs
