#pragma once

#include "platform/fs/ReplaceSteps.h"

// While the object lives the disk is full: what is written to a work file
// goes to /dev/full, which refuses it as a full disk does (ENOSPC, "No
// space left on device"), at the write or at the flush that follows.
class FullDisk : public ReplaceSteps
{
public:
    FullDisk();
    ~FullDisk() override;
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool write(QFile &file, QByteArrayView bytes) override;
};
