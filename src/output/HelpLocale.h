#pragma once

#include "output/CodePage.h"

#include <QString>

// The Windows locale compiled help of one language is made for: the
// language's identifier (LCID), the code the language list gives it, and
// the ANSI code page Windows uses with that locale, in which the help
// project, its contents, its index and its pages are written.
class HelpLocale
{
public:
    // English (United States): the locale of a language the list lacks.
    static constexpr quint32 Default = 0x0409;

    HelpLocale(quint32 lcid, const QString &name);
    // The locale of the language the program folder's language list gives
    // with the abbreviation (its first code, and its name).
    static HelpLocale of(const QString &abbreviation);

    quint32 lcid() const { return m_lcid; }
    QString name() const { return m_name; }
    const CodePage &codePage() const { return m_codePage; }
    // "0x0419 Russian": the help project's Language option.
    QString projectLanguage() const;

    // Windows' ANSI code page of a locale ("windows-1251").
    static QByteArray ansiCodePage(quint32 lcid);

private:
    quint32 m_lcid;
    QString m_name;
    CodePage m_codePage;
};
