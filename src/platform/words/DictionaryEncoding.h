#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The character set a dictionary file is written in, as the dictionary names
// it ("UTF-8", "ISO8859-2", "KOI8-R", "microsoft-cp1251"). Words go to a
// dictionary and come back from it in that set.
class DictionaryEncoding
{
public:
    explicit DictionaryEncoding(const QString &name);

    bool isValid() const;
    // No value when the word has a character the set lacks: no such word can
    // stand in the dictionary.
    std::optional<QByteArray> encode(const QString &word) const;
    QString decode(QByteArrayView bytes) const;

private:
    QByteArray m_name;
};
