/*
 * Becomes the replace steps while it lives and flips the lowest bit of the byte at one absolute
 * file offset.
 */
#include "support/FlippedByte.h"

#include <QFile>

FlippedByte::FlippedByte(qint64 offset)
    : m_offset(offset)
{
    setReplaceSteps(this);
}

FlippedByte::~FlippedByte()
{
    setReplaceSteps(nullptr);
}

bool FlippedByte::write(QFile &file, QByteArrayView bytes)
{
    // Offset within this chunk: at position 100 with offset 103, at is 3.
    const qint64 at = m_offset - file.pos();
    if (at < 0 || at >= bytes.size())
        return ReplaceSteps::write(file, bytes);
    QByteArray changed = bytes.toByteArray();
    changed[at] = char(changed.at(at) ^ 1);
    return ReplaceSteps::write(file, changed);
}
