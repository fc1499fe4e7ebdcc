/*
 * Reads and writes the sample project's UTF-16 text files for tests and replaces one title's stamp
 * in chapter text. A test reads with textOf, edits with withStamp, and writes back with writeText.
 */
#include "support/ProjectFiles.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

namespace ProjectFiles {

QString textOf(const QString &path)
{
    const QByteArray bytes = TestSupport::readAll(path);
    // Skips the two-byte byte-order mark and reads the rest as UTF-16 units: a 10-byte file gives
    // 4 characters.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A failed open or write stops the test run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(utf16Bytes(text)) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

QString withStamp(QString text, const QString &id, const QString &language, const QString &stamp)
{
    const qsizetype topic = text.indexOf(QStringLiteral("<topic id=\"") + id + QLatin1Char('"'));
    const qsizetype title = text.indexOf(QStringLiteral("<title lang=\"") + language + QLatin1Char('"'), topic);
    // Each search starts where the previous one matched, so the stamp replaced is the first after
    // the language's first title after the topic; the 7 skips past stamp=" itself.
    const qsizetype from = text.indexOf(QStringLiteral("stamp=\""), title) + 7;
    return text.replace(from, text.indexOf(QLatin1Char('"'), from) - from, stamp);
}

} // namespace ProjectFiles
