/*
 * Writes escaped text, start and end tags and entity references into QString buffers for streaming
 * filters. Each append form has Room reserve the most characters its piece can take, writes
 * straight into the string's storage, and when Room is destroyed cuts the string back to what was
 * written. The string-returning forms run the matching append form on an empty string through
 * built.
 */
#include "platform/xml/XmlEcho.h"

#include "platform/xml/SaxAttributes.h"

#include <QVarLengthArray>
#include <algorithm>

namespace XmlEcho {

namespace {

// The echo writes straight into the output's own buffer: it makes room for
// the longest text a piece can become, writes, and cuts the rest off.
class Room
{
public:
    // Precondition: the caller writes no more than most characters; put does no bounds check of
    // its own.
    Room(QString &out, qsizetype most)
        : m_out(out)
        , m_used(out.size())
    {
        out.resize(m_used + most);
        m_at = out.data() + m_used;
    }
    // Cuts off the unused room: with 10 characters already there, most 30 and 7 written, the
    // string goes from 40 characters to 17.
    ~Room() { m_out.resize(m_at - m_out.constData()); }

    void put(QChar c) { *m_at++ = c; }
    void put(QStringView text)
    {
        std::copy(text.begin(), text.end(), m_at);
        m_at += text.size();
    }
    void put(QLatin1String text)
    {
        for (const char c : text)
            *m_at++ = QLatin1Char(c);
    }
    // "&", "<", ">" (and with quote the double quote, with returns a
    // carriage return) as references.
    void putEscaped(QStringView text, bool quote, bool returns = false)
    {
        for (const QChar c : text) {
            switch (c.unicode()) {
            case u'\r':
                if (returns)
                    put(QLatin1String("&#13;"));
                else
                    put(c);
                break;
            case u'&':
                put(QLatin1String("&amp;"));
                break;
            case u'<':
                put(QLatin1String("&lt;"));
                break;
            case u'>':
                put(QLatin1String("&gt;"));
                break;
            case u'"':
                if (quote)
                    put(QLatin1String("&quot;"));
                else
                    put(c);
                break;
            default:
                put(c);
            }
        }
    }

    // The most an escaped text can grow to: "&quot;" for one character.
    static qsizetype escaped(QStringView text) { return 6 * text.size(); }

private:
    QString &m_out;
    qsizetype m_used;
    QChar *m_at;
};

void appendEscaped(QString &out, QStringView text, bool quote)
{
    // The temporary Room lives to the end of this full expression, so the cut happens right after
    // putEscaped.
    Room(out, Room::escaped(text)).putEscaped(text, quote);
}

template <typename Append>
QString built(Append append)
{
    QString out;
    append(out);
    return out;
}

} // namespace

void appendEscapedText(QString &out, QStringView text)
{
    appendEscaped(out, text, false);
}

QString escapeText(QStringView text)
{
    return built([&](QString &out) { appendEscapedText(out, text); });
}

void appendEscapedContent(QString &out, QStringView text)
{
    Room(out, Room::escaped(text)).putEscaped(text, false, true);
}

void appendEscapedAttribute(QString &out, QStringView value)
{
    appendEscaped(out, value, true);
}

QString escapeAttribute(QStringView value)
{
    return built([&](QString &out) { appendEscapedAttribute(out, value); });
}

void appendStartTag(QString &out, QStringView localName, const SaxAttributes &attributes)
{
    struct Attribute
    {
        QStringView name;
        QStringView value;
    };
    // Views of the parser's names and values are read once, measured, then written; up to 16
    // attributes need no heap.
    QVarLengthArray<Attribute, 16> read;
    // The name plus "<" and ">", then per attribute a space, "=" and two quotes. For <p id="x">:
    // 1+2, then 2+6+4, so 15 reserved and 10 written.
    qsizetype most = localName.size() + 2;
    for (int i = 0; i < attributes.length(); ++i) {
        read.append({attributes.localName(i), attributes.value(i)});
        most += read.last().name.size() + Room::escaped(read.last().value) + 4;
    }
    Room room(out, most);
    room.put(u'<');
    room.put(localName);
    for (const Attribute &attribute : read) {
        room.put(u' ');
        room.put(attribute.name);
        room.put(u'=');
        room.put(u'"');
        room.putEscaped(attribute.value, true);
        room.put(u'"');
    }
    room.put(u'>');
}

QString startTag(QStringView localName, const SaxAttributes &attributes)
{
    return built([&](QString &out) { appendStartTag(out, localName, attributes); });
}

void appendEndTag(QString &out, QStringView localName)
{
    // Exact size: the name plus "<", "/" and ">".
    Room room(out, localName.size() + 3);
    room.put(u'<');
    room.put(u'/');
    room.put(localName);
    room.put(u'>');
}

QString endTag(QStringView localName)
{
    return built([&](QString &out) { appendEndTag(out, localName); });
}

// The name is written as given, with no escaping.
QString entityReference(QStringView name)
{
    return built([&](QString &out) {
        out.append(QLatin1Char('&'));
        out.append(name);
        out.append(QLatin1Char(';'));
    });
}

QStringView trimmedView(QStringView run)
{
    // Only a run that is exactly one TAB or one LF is dropped whole; "\t\t" reaches the loop and
    // trims to empty. "\n  x" gives "  x": a space is 32 and stays, and trailing characters are
    // never cut.
    if (run == u"\t" || run == u"\n")
        return {};
    qsizetype start = 0;
    while (start < run.size() && run.at(start).unicode() < 32)
        ++start;
    return run.mid(start);
}

QString trimmedText(QStringView run)
{
    return trimmedView(run).toString();
}

void appendText(QString &out, QStringView run)
{
    // Content escaping, so a carriage return kept after trimming is written as "&#13;".
    appendEscapedContent(out, trimmedView(run));
}

QString text(QStringView run)
{
    return built([&](QString &out) { appendText(out, run); });
}

} // namespace XmlEcho
