#include "platform/xml/XmlEcho.h"

#include "platform/xml/SaxAttributes.h"

namespace XmlEcho {

QString escapeText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

QString escapeAttribute(const QString &value)
{
    return escapeText(value).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString startTag(const QString &localName, const SaxAttributes &attributes)
{
    QString tag = QLatin1Char('<') + localName;
    for (int i = 0; i < attributes.length(); ++i) {
        tag += QLatin1Char(' ') + attributes.localName(i) + QLatin1String("=\"")
            + escapeAttribute(attributes.value(i)) + QLatin1Char('"');
    }
    return tag + QLatin1Char('>');
}

QString endTag(const QString &localName)
{
    return QLatin1String("</") + localName + QLatin1Char('>');
}

QString entityReference(const QString &name)
{
    return QLatin1Char('&') + name + QLatin1Char(';');
}

QString trimmedText(const QString &run)
{
    if (run == QLatin1String("\t") || run == QLatin1String("\n"))
        return {};
    qsizetype start = 0;
    while (start < run.size() && run.at(start).unicode() < 32)
        ++start;
    return run.mid(start);
}

QString text(const QString &run)
{
    return escapeText(trimmedText(run));
}

} // namespace XmlEcho
