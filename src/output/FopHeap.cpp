#include "output/FopHeap.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr qint64 MiB = 1024 * 1024;
// Heap per byte of the file: above what FOP needed for books of one
// chapter (2,000 topics in a file of 11 MB rendered in 800 MB), so the
// collector does not run all the time.
constexpr qint64 PerByte = 96;
// Heap per byte of the largest picture decoded.
constexpr qint64 PerPictureByte = 2;

} // namespace

namespace FopHeap {

qint64 megabytes(qint64 foBytes, qint64 pictureBytes, qint64 availableBytes)
{
    qint64 wanted = Floor + (foBytes * PerByte + pictureBytes * PerPictureByte) / MiB;
    if (availableBytes >= 0)
        wanted = std::min(wanted, availableBytes / MiB * 3 / 4);
    return std::max(wanted, Floor);
}

qint64 availableBytes()
{
    QFile info(QStringLiteral("/proc/meminfo"));
    if (!info.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression available(QStringLiteral("^MemAvailable:\\s+(\\d+) kB"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = available.match(QString::fromLatin1(info.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

bool ranOut(const QString &fopOutput)
{
    // The error's name, or only its message where FOP passes that on.
    static const QRegularExpression words(QStringLiteral("OutOfMemoryError|Java heap space|GC overhead limit exceeded"));
    return words.match(fopOutput).hasMatch();
}

} // namespace FopHeap
