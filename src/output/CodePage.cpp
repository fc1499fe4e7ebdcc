/*
 * Tests whether a named code page holds characters by a round trip through Qt's encoder and
 * decoder. It builds the code page's bytes from text, either with missing characters as references
 * or with substitute forms of letters. holds is the one test the other methods rely on, and its
 * answers beyond ASCII are cached in m_held for each object.
 */
#include "output/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Every Windows code page holds ASCII as it is.
constexpr char32_t FirstBeyondAscii = 0x80;

// A letter, and the form of the same letter to write when the code page lacks the letter but holds
// the form.
struct StandIn
{
    char16_t letter;
    char16_t form;
};
constexpr StandIn StandIns[] = {{u'\u0218', u'\u015E'}, {u'\u0219', u'\u015F'}, {u'\u021A', u'\u0162'}, {u'\u021B', u'\u0163'}};

} // namespace

CodePage::CodePage(const QByteArray &name)
    : m_name(name)
{
}

bool CodePage::isValid() const
{
    return QStringEncoder(m_name.constData()).isValid();
}

bool CodePage::holds(char32_t character) const
{
    if (character < FirstBeyondAscii)
        return true;
    const auto known = m_held.constFind(character);
    if (known != m_held.cend())
        return *known;
    const QString text = QString::fromUcs4(&character, 1);
    QStringEncoder encoder(m_name.constData());
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder(m_name.constData());
    // A character that the encoder writes as a substitute such as "?" decodes to that substitute
    // rather than to itself, so it is not held. When the converters don't know the name, the
    // encoder is invalid and nothing beyond ASCII is held.
    const bool held = encoder.isValid() && !encoder.hasError() && QString(decoder.decode(bytes)) == text
                      && !decoder.hasError();
    m_held.insert(character, held);
    return held;
}

char32_t CodePage::missing(QStringView text) const
{
    for (const char32_t character : text.toUcs4())
        if (!holds(character))
            return character;
    // An answer of 0 cannot be mistaken for a missing character, as NUL is ASCII and always held.
    return 0;
}

QByteArray CodePage::withReferences(QStringView text) const
{
    QStringEncoder encoder(m_name.constData());
    QByteArray bytes;
    bytes.reserve(text.size());
    // Runs of held characters are converted whole.
    qsizetype run = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        // A surrogate pair counts as one character, two units wide; a lone surrogate is taken as
        // it stands.
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t character = pair ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1)) : text.at(at).unicode();
        const qsizetype width = pair ? 2 : 1;
        if (!holds(character)) {
            bytes += encoder.encode(text.mid(run, at - run));
            bytes += "&#" + QByteArray::number(quint32(character)) + ';';
            // The next run starts after the referenced character. For "aΩb" in windows-1251, "a"
            // is converted, "&#937;" is added, and the tail "b" is converted after the loop.
            run = at + width;
        }
        at += width;
    }
    bytes += encoder.encode(text.mid(run));
    return bytes;
}

QString CodePage::withStandIns(const QString &text) const
{
    QString result = text;
    for (const StandIn &standIn : StandIns) {
        // A letter is replaced only when its form is held; otherwise it stays as it is.
        if (!holds(standIn.letter) && holds(standIn.form))
            result.replace(QChar(standIn.letter), QChar(standIn.form));
    }
    return result;
}

QString CodePage::shown(char32_t character)
{
    // The code point is written in upper-case hexadecimal, padded to at least four digits: 0x3A9
    // gives "03A9".
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(QString::fromUcs4(&character, 1), QStringLiteral("%1").arg(quint32(character), 4, 16, QLatin1Char('0')).toUpper());
}
