#pragma once

#include "platform/fs/ReplaceSteps.h"

#include <QtGlobal>

// While the object lives, the byte at one offset of every file written
// through the replace steps reaches the disk changed (its lowest bit
// flipped), as a faulty disk or a stray write would leave it; every other
// byte is written as given.
class FlippedByte : public ReplaceSteps
{
public:
    explicit FlippedByte(qint64 offset);
    ~FlippedByte() override;
    FlippedByte(const FlippedByte &) = delete;
    FlippedByte &operator=(const FlippedByte &) = delete;

    bool write(QFile &file, QByteArrayView bytes) override;

private:
    qint64 m_offset;
};
