/*
 * Decodes a document's bytes with the encoding an XML parser would pick, then reads only the
 * prolog by hand. It records whether an XML declaration opens the text, and the document type's
 * name, external id, system id and internal subset exactly as written. Scanner is a cursor whose
 * steps stop at the end of the text instead of failing, so a malformed prolog gives partly filled
 * fields rather than an error. scanProlog stops at the first construct that is not a comment,
 * processing instruction or DOCTYPE. line() separately recovers one line of the decoded text for
 * error messages.
 */
#include "platform/xml/XmlSourceText.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The encoding as XML finds it: byte-order mark or the layout of "<",
// else the declaration's encoding, else UTF-8.
QString decode(const QByteArray &bytes)
{
    // encodingForData answers for a byte-order mark or for "<" laid out as UTF-16 or UTF-32; when
    // it answers, the declaration is never consulted.
    if (const auto encoding = QStringConverter::encodingForData(bytes, u'<'))
        return QStringDecoder(*encoding).decode(bytes);
    static const QRegularExpression declared(QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Only the first 200 bytes are searched, read as Latin-1, which is enough to find an ASCII
    // declaration at the start.
    const auto match = declared.match(QString::fromLatin1(bytes.left(200)));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        // An unknown encoding name gives an invalid decoder, and the text then falls through to
        // UTF-8.
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A cursor over the prolog; every step stops at the end of the text.
struct Scanner
{
    const QString &text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
    bool startsWith(QLatin1String s) const { return QStringView(text).mid(at).startsWith(s); }
    void skipSpace()
    {
        while (!atEnd() && isSpace(text.at(at)))
            ++at;
    }
    void skipPast(QLatin1String end)
    {
        const qsizetype found = text.indexOf(end, at);
        // A missing terminator moves to the end, so an unterminated comment or processing
        // instruction ends the scan instead of looping.
        at = found < 0 ? text.size() : found + end.size();
    }
    // A quoted literal; answers its content.
    QString literal()
    {
        skipSpace();
        // Without an opening quote nothing is consumed and the value is empty.
        if (atEnd() || (text.at(at) != u'"' && text.at(at) != u'\''))
            return {};
        const QChar quote = text.at(at);
        const qsizetype end = text.indexOf(quote, at + 1);
        // An unclosed quote takes the rest of the text as the value; at then lands one past the
        // end, which atEnd still treats as the end.
        const qsizetype stop = end < 0 ? text.size() : end;
        const QString value = text.mid(at + 1, stop - at - 1);
        at = stop + 1;
        return value;
    }
    QString name()
    {
        const qsizetype start = at;
        // The name ends at space, "[" or ">", so "<!DOCTYPE a[...]>" gives "a".
        while (!atEnd() && !isSpace(text.at(at)) && text.at(at) != u'[' && text.at(at) != u'>')
            ++at;
        return text.mid(start, at - start);
    }
    // Up to the "]" that closes the internal subset: quoted literals,
    // comments and processing instructions may hold "]".
    void skipSubset()
    {
        // Only a bare "]" stops the loop, and at is left on it, so the caller's slice excludes the
        // bracket.
        while (!atEnd() && text.at(at) != u']') {
            if (startsWith(QLatin1String("<!--")))
                skipPast(QLatin1String("-->"));
            else if (startsWith(QLatin1String("<?")))
                skipPast(QLatin1String("?>"));
            else if (text.at(at) == u'"' || text.at(at) == u'\'')
                literal();
            else
                ++at;
        }
    }
};

} // namespace

XmlSourceText XmlSourceText::fromBytes(const QByteArray &bytes)
{
    return fromText(decode(bytes));
}

XmlSourceText XmlSourceText::fromText(const QString &text)
{
    XmlSourceText source;
    source.text = text;
    source.scanProlog();
    return source;
}

void XmlSourceText::scanProlog()
{
    Scanner scan{text};
    // The declaration must sit at offset 0 and be followed by whitespace, so "<?xml-stylesheet
    // ...?>" is treated as a processing instruction.
    if (scan.startsWith(QLatin1String("<?xml")) && text.size() > 5 && isSpace(text.at(5))) {
        hasDeclaration = true;
        scan.skipPast(QLatin1String("?>"));
    }
    for (scan.skipSpace(); !scan.atEnd(); scan.skipSpace()) {
        if (scan.startsWith(QLatin1String("<!--"))) {
            scan.skipPast(QLatin1String("-->"));
        } else if (scan.startsWith(QLatin1String("<?"))) {
            scan.skipPast(QLatin1String("?>"));
        } else if (scan.startsWith(QLatin1String("<!DOCTYPE"))) {
            scan.at += 9;
            scan.skipSpace();
            doctypeName = scan.name();
            scan.skipSpace();
            const qsizetype idStart = scan.at;
            // After PUBLIC, the first literal is the public id, which is skipped; the second is
            // the system id.
            if (scan.startsWith(QLatin1String("PUBLIC"))) {
                scan.at += 6;
                scan.literal();
                systemId = scan.literal();
            } else if (scan.startsWith(QLatin1String("SYSTEM"))) {
                scan.at += 6;
                systemId = scan.literal();
            }
            // The keyword and literals are kept as written, with a leading space so they can
            // follow the name directly: for <!DOCTYPE a SYSTEM "x.dtd"> this is ' SYSTEM "x.dtd"'.
            if (scan.at > idStart)
                externalId = QLatin1Char(' ') + text.mid(idStart, scan.at - idStart);
            scan.skipSpace();
            if (!scan.atEnd() && text.at(scan.at) == u'[') {
                // start is one past "[", so internalSubset holds neither bracket.
                const qsizetype start = ++scan.at;
                scan.skipSubset();
                hasInternalSubset = true;
                internalSubset = text.mid(start, scan.at - start);
            }
            return;
        } else {
            // Anything else, normally the root element, ends the prolog.
            return;
        }
    }
}

QString XmlSourceText::line(int number) const
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    qsizetype start = 0;
    for (int current = 1; current < number; ++current) {
        const auto match = lineBreak.match(text, start);
        if (!match.hasMatch())
            return {};
        start = match.capturedEnd();
    }
    const auto end = lineBreak.match(text, start);
    return text.mid(start, end.hasMatch() ? end.capturedStart() - start : -1);
}
