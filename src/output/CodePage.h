#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>

// Text in one of the Windows code pages ("windows-1251"), by the converters
// Qt has from ICU. A character counts as held only when it goes into the
// code page and comes back the same: no substitute, no "best fit".
class CodePage
{
public:
    explicit CodePage(const QByteArray &name);

    QByteArray name() const { return m_name; }
    // Whether the converters know the code page.
    bool isValid() const;
    bool holds(char32_t character) const;
    // The first character of text the code page lacks; 0 when it holds them all.
    char32_t missing(QStringView text) const;
    // text in the code page, each character it lacks written as a decimal
    // character reference ("&#937;").
    QByteArray withReferences(QStringView text) const;
    // text with each letter the code page lacks in the form it has of the
    // same letter, for text that can carry no reference: Romanian's S and T
    // with comma below as the code pages carry them, with cedilla.
    QString withStandIns(const QString &text) const;

    // "Ω" (U+03A9): a character as messages show it.
    static QString shown(char32_t character);

private:
    QByteArray m_name;
    // Each character beyond ASCII is looked up once.
    mutable QHash<char32_t, bool> m_held;
};
