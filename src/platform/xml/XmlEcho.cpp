#include "platform/xml/XmlEcho.h"

#include "platform/xml/SaxAttributes.h"

namespace XmlEcho {

namespace {

// One pass over text; runs without markup characters are appended whole.
void appendEscaped(QString &out, QStringView text, bool quote)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String reference;
        switch (text[i].unicode()) {
        case '&':
            reference = QLatin1String("&amp;");
            break;
        case '<':
            reference = QLatin1String("&lt;");
            break;
        case '>':
            reference = QLatin1String("&gt;");
            break;
        case '"':
            if (!quote)
                continue;
            reference = QLatin1String("&quot;");
            break;
        default:
            continue;
        }
        out.append(text.mid(start, i - start));
        out.append(reference);
        start = i + 1;
    }
    out.append(text.mid(start));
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
    out.append(QLatin1Char('<'));
    out.append(localName);
    const int n = attributes.length();
    for (int i = 0; i < n; ++i) {
        out.append(QLatin1Char(' '));
        out.append(attributes.localName(i));
        out.append(QLatin1String("=\""));
        appendEscapedAttribute(out, attributes.value(i));
        out.append(QLatin1Char('"'));
    }
    out.append(QLatin1Char('>'));
}

QString startTag(QStringView localName, const SaxAttributes &attributes)
{
    return built([&](QString &out) { appendStartTag(out, localName, attributes); });
}

void appendEndTag(QString &out, QStringView localName)
{
    out.append(QLatin1String("</"));
    out.append(localName);
    out.append(QLatin1Char('>'));
}

QString endTag(QStringView localName)
{
    return built([&](QString &out) { appendEndTag(out, localName); });
}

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
    appendEscapedText(out, trimmedView(run));
}

QString text(QStringView run)
{
    return built([&](QString &out) { appendText(out, run); });
}

} // namespace XmlEcho
