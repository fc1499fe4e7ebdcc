#include "output/HelpLocale.h"

#include "store/LanguageList.h"

#include <QStringList>

namespace {

// Windows' ANSI code pages by the primary language of a locale (its low ten
// bits); every other language has the Western one, 1252.
struct PrimaryCodePage
{
    quint32 language;
    int codePage;
};
constexpr PrimaryCodePage PrimaryCodePages[] = {
    {0x01, 1256}, {0x02, 1251}, {0x05, 1250}, {0x08, 1253}, {0x0d, 1255}, {0x0e, 1250}, {0x11, 932},
    {0x12, 949},  {0x15, 1250}, {0x18, 1250}, {0x19, 1251}, {0x1a, 1250}, {0x1b, 1250}, {0x1c, 1250},
    {0x1e, 874},  {0x1f, 1254}, {0x20, 1256}, {0x22, 1251}, {0x23, 1251}, {0x24, 1250}, {0x25, 1257},
    {0x26, 1257}, {0x27, 1257}, {0x29, 1256}, {0x2a, 1258}, {0x2c, 1254}, {0x2f, 1251}, {0x3f, 1251},
    {0x40, 1251}, {0x43, 1254}, {0x44, 1251}, {0x50, 1251},
};
// Locales whose script sets them apart from their primary language: Serbian
// and Bosnian in Cyrillic, and Chinese in traditional characters.
constexpr PrimaryCodePage LocaleCodePages[] = {
    {0x0c1a, 1251}, {0x1c1a, 1251}, {0x201a, 1251}, {0x0404, 950}, {0x0c04, 950}, {0x1404, 950},
};
constexpr int ChineseSimplified = 936;
constexpr quint32 Chinese = 0x04;
constexpr int Western = 1252;

int codePageNumber(quint32 lcid)
{
    for (const PrimaryCodePage &locale : LocaleCodePages)
        if (locale.language == lcid)
            return locale.codePage;
    const quint32 primary = lcid & 0x3ff;
    if (primary == Chinese)
        return ChineseSimplified;
    for (const PrimaryCodePage &language : PrimaryCodePages)
        if (language.language == primary)
            return language.codePage;
    return Western;
}

} // namespace

HelpLocale::HelpLocale(quint32 lcid, const QString &name)
    : m_lcid(lcid)
    , m_name(name)
    , m_codePage(ansiCodePage(lcid))
{
}

HelpLocale HelpLocale::of(const QString &abbreviation)
{
    LanguageList list;
    if (list.Load(LanguageList::path())) {
        for (const XmlNode &language : list.entries()) {
            if (LanguageList::FindChild(language, QStringLiteral("abbrev")).text() != abbreviation)
                continue;
            // The first of the codes; "1049" is a decimal LCID.
            bool number = false;
            const QString codes = LanguageList::FindChild(language, QStringLiteral("wordcode")).text();
            const quint32 lcid = codes.section(QLatin1Char(';'), 0, 0).trimmed().toUInt(&number);
            if (number && lcid > 0)
                return HelpLocale(lcid, LanguageList::FindChild(language, QStringLiteral("name")).text());
        }
    }
    return HelpLocale(Default, QStringLiteral("English"));
}

QString HelpLocale::projectLanguage() const
{
    return QStringLiteral("0x%1 %2").arg(m_lcid, 4, 16, QLatin1Char('0')).arg(m_name);
}

QByteArray HelpLocale::ansiCodePage(quint32 lcid)
{
    return QByteArrayLiteral("windows-") + QByteArray::number(codePageNumber(lcid));
}
