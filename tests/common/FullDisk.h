#pragma once

#include "platform/fs/ReplaceSteps.h"

#include <QString>

// While the object lives the disk is full: what is written to a work file
// goes to /dev/full, which refuses it as a full disk does (ENOSPC, "No
// space left on device"), at the write or at the flush that follows.
// Given a file name, the disk is full for the work files of that file
// alone (".name.XXXXXX" beside it); every other write goes on as usual.
class FullDisk : public ReplaceSteps
{
public:
    explicit FullDisk(const QString &targetName = QString());
    ~FullDisk() override;
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool write(QFile &file, QByteArrayView bytes) override;

private:
    QString m_workPrefix;
};
