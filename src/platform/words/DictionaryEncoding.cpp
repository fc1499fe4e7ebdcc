/*
 * Turns a dictionary's named character set into a Qt converter name and converts words to and from
 * it, making a new encoder or decoder on each call so that no state is shared between calls.
 */
#include "platform/words/DictionaryEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Hunspell's own spelling of some Windows code pages.
QByteArray converterName(const QString &name)
{
    QString trimmed = name.trimmed();
    // "microsoft-cp1251" becomes "cp1251"; an empty name stands for UTF-8.
    if (trimmed.startsWith(QLatin1String("microsoft-"), Qt::CaseInsensitive))
        trimmed = trimmed.mid(10);
    return trimmed.isEmpty() ? QByteArrayLiteral("UTF-8") : trimmed.toLatin1();
}

} // namespace

DictionaryEncoding::DictionaryEncoding(const QString &name)
    : m_name(converterName(name))
{
}

bool DictionaryEncoding::isValid() const
{
    return QStringEncoder(m_name.constData()).isValid();
}

std::optional<QByteArray> DictionaryEncoding::encode(const QString &word) const
{
    QStringEncoder encoder(m_name.constData());
    QByteArray bytes = encoder.encode(word);
    // A character the set cannot write marks an error, and the word then gets no bytes.
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString DictionaryEncoding::decode(QByteArrayView bytes) const
{
    QStringDecoder decoder(m_name.constData());
    return decoder.decode(bytes);
}
