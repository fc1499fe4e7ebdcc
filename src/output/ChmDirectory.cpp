#include "output/ChmDirectory.h"

#include "output/FileMend.h"

#include <QtEndian>

namespace {

// The file's header: where the directory starts.
constexpr qsizetype DirectoryOffset = 0x48;
// The directory's header ("ITSP"): its length, the length of a block, the
// first and last listing blocks, and how many blocks follow it.
constexpr qsizetype HeaderLength = 0x08;
constexpr qsizetype BlockLength = 0x10;
constexpr qsizetype FirstListing = 0x20;
constexpr qsizetype LastListing = 0x24;
constexpr qsizetype Blocks = 0x2C;
constexpr qsizetype DirectoryHeaderSize = 0x54;
// A listing block ("PMGL"): the blocks before and after it, -1 for none.
constexpr qsizetype Previous = 0x0C;
constexpr qsizetype Next = 0x10;
constexpr qsizetype ListingHeaderSize = 0x14;

qint64 readAt(const QByteArray &bytes, qsizetype at, int size)
{
    if (at < 0 || at + size > bytes.size())
        return -1;
    return size == 8 ? qFromLittleEndian<qint64>(bytes.constData() + at) : qFromLittleEndian<qint32>(bytes.constData() + at);
}

} // namespace

namespace ChmDirectory {

QByteArray mended(const QByteArray &chm)
{
    if (!chm.startsWith("ITSF"))
        return chm;
    const qint64 directory = readAt(chm, DirectoryOffset, 8);
    if (directory < 0 || chm.mid(directory, 4) != "ITSP")
        return chm;
    const qint64 headerLength = readAt(chm, directory + HeaderLength, 4);
    const qint64 blockLength = readAt(chm, directory + BlockLength, 4);
    const qint64 blocks = readAt(chm, directory + Blocks, 4);
    if (headerLength < DirectoryHeaderSize || blockLength < ListingHeaderSize || blocks <= 0
        || directory + headerLength + blocks * blockLength > chm.size())
        return chm;
    qint64 first = -1;
    qint64 last = -1;
    for (qint64 block = 0; block < blocks; ++block) {
        const qint64 at = directory + headerLength + block * blockLength;
        if (chm.mid(at, 4) != "PMGL")
            continue;
        if (readAt(chm, at + Previous, 4) == -1)
            first = block;
        if (readAt(chm, at + Next, 4) == -1)
            last = block;
    }
    QByteArray mendedChm = chm;
    if (first >= 0)
        qToLittleEndian<qint32>(qint32(first), mendedChm.data() + directory + FirstListing);
    if (last >= 0)
        qToLittleEndian<qint32>(qint32(last), mendedChm.data() + directory + LastListing);
    return mendedChm;
}

bool mend(const QString &chm, QString *error)
{
    return FileMend::mend(chm, mended, error);
}

} // namespace ChmDirectory
