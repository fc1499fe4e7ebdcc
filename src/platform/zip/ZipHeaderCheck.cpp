#include "platform/zip/ZipHeaderCheck.h"

#include <QFile>
#include <QtEndian>

namespace ZipHeaderCheck {
namespace {

constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr qint64 EndSize = 22;
constexpr qint64 LongestComment = 0xffff;
constexpr qint64 CentralSize = 46;
constexpr qint64 LocalSize = 30;
// The sizes and checksum follow the data instead of standing in the header.
constexpr quint16 DataDescriptorFlag = 0x8;

quint16 u16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The central directory's offset and size from the end record; false when
// there is none or it points past the file.
bool findDirectory(QFile &file, qint64 &offset, qint64 &size)
{
    const qint64 tail = qMin(file.size(), EndSize + LongestComment);
    if (!file.seek(file.size() - tail))
        return false;
    const QByteArray bytes = file.read(tail);
    for (qint64 at = bytes.size() - EndSize; at >= 0; --at) {
        if (u32(bytes, at) != EndSignature)
            continue;
        size = u32(bytes, at + 12);
        offset = u32(bytes, at + 16);
        return offset + size <= file.size();
    }
    return false;
}

// Whether the local header at offset matches the central record at central.
bool matches(QFile &file, const QByteArray &directory, qint64 central, qint64 offset)
{
    const quint16 nameLength = u16(directory, central + 28);
    if (!file.seek(offset))
        return false;
    const QByteArray local = file.read(LocalSize + nameLength);
    if (local.size() < LocalSize + nameLength || u32(local, 0) != LocalSignature)
        return false;
    const bool sameHead = u16(local, 8) == u16(directory, central + 10) // method
                          && u16(local, 26) == nameLength
                          && local.mid(LocalSize) == directory.mid(central + CentralSize, nameLength);
    if (!sameHead || (u16(local, 6) & DataDescriptorFlag))
        return sameHead;
    return u32(local, 14) == u32(directory, central + 16) // checksum
           && u32(local, 18) == u32(directory, central + 20) // packed size
           && u32(local, 22) == u32(directory, central + 24); // unpacked size
}

} // namespace

QString firstMismatch(const QString &path)
{
    QFile file(path);
    qint64 offset = 0;
    qint64 size = 0;
    if (!file.open(QIODevice::ReadOnly) || !findDirectory(file, offset, size) || !file.seek(offset))
        return {};
    const QByteArray directory = file.read(size);
    for (qint64 at = 0; at + CentralSize <= directory.size() && u32(directory, at) == CentralSignature;) {
        const qint64 nameLength = u16(directory, at + 28);
        const qint64 next = at + CentralSize + nameLength + u16(directory, at + 30) + u16(directory, at + 32);
        if (next > directory.size())
            return {};
        // An offset kept in a zip64 field is left to libzip.
        const quint32 local = u32(directory, at + 42);
        if (local != 0xffffffff && !matches(file, directory, at, local))
            return QString::fromUtf8(directory.mid(at + CentralSize, nameLength));
        at = next;
    }
    return {};
}

} // namespace ZipHeaderCheck
