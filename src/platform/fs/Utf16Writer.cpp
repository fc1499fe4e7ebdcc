/*
 * Streams text as UTF-16 LE into a work file and commits it over a target. open truncates the file
 * and writes the byte-order mark, write appends through the installed ReplaceSteps, and finish
 * syncs and closes. commitTo copies the target's mode and puts the work file in place. The first
 * failure stays in m_error, and later calls return false until open clears it.
 */
#include "platform/fs/Utf16Writer.h"

#include "platform/fs/FileReplace.h"
#include "platform/fs/ReplaceSteps.h"

#include <QByteArrayView>
#include <QSysInfo>

namespace {

const char16_t kByteOrderMark = 0xFEFF;

} // namespace

Utf16Writer::Utf16Writer(const QString &workPath, const QString &shownAs)
    : m_file(workPath)
    , m_shown(shownAs.isEmpty() ? workPath : shownAs)
    , m_encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)
{
}

Utf16Writer::~Utf16Writer()
{
    close();
}

bool Utf16Writer::fail(const QString &message)
{
    // Only the first message is kept, so the root cause survives the failures that follow it.
    if (m_error.isEmpty())
        m_error = message;
    return false;
}

bool Utf16Writer::open()
{
    m_error.clear();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(FileReplace::cannotWrite(m_shown, m_file.errorString()));
    return write(QString(QChar(kByteOrderMark)));
}

bool Utf16Writer::write(QStringView text)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(QStringLiteral("%1 is not open").arg(m_file.fileName()));
    // On a little-endian machine the string's own bytes are the file's.
    QByteArray encoded;
    // Viewing the string's storage directly avoids an encoded copy; the size is in UTF-16 units,
    // so the byte count is twice that.
    QByteArrayView bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        encoded = m_encoder.encode(text);
        bytes = encoded;
    }
    if (!replaceSteps().write(m_file, bytes))
        return fail(FileReplace::cannotWrite(m_shown, m_file.errorString()));
    return true;
}

bool Utf16Writer::finish()
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(QStringLiteral("%1 is not open").arg(m_file.fileName()));
    QString error;
    if (!replaceSteps().sync(m_file, &error))
        return fail(FileReplace::cannotWrite(m_shown, error));
    m_file.close();
    return true;
}

bool Utf16Writer::commitTo(const QString &target)
{
    if (!finish())
        return false;
    FileReplace::keepMode(m_file.fileName(), target);
    QString error;
    // A failed putInPlace records its error through fail, which also makes the whole expression
    // false.
    return FileReplace::putInPlace(m_file.fileName(), target, &error) || fail(error);
}

void Utf16Writer::close()
{
    if (m_file.isOpen())
        m_file.close();
}

QStringView Utf16Writer::writtenText(const QByteArray &bytes)
{
    // Only on a little-endian machine are the file's bytes the string's own.
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return {};
    const auto *chars = reinterpret_cast<const char16_t *>(bytes.constData());
    // Rejects an odd size, which cannot hold whole UTF-16 units, and anything without a leading
    // mark. The view skips that one unit: 6 bytes give a 2-character view into bytes, so bytes
    // must outlive the view.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || chars[0] != kByteOrderMark)
        return {};
    return QStringView(chars + 1, bytes.size() / 2 - 1);
}

bool Utf16Writer::replace(const QString &target, const QString &text, QString *error)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    return FileReplace::replace(target, encoder.encode(QString(QChar(kByteOrderMark)) + text), error);
}
